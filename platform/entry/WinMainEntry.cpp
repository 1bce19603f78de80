#include <layer/host.h>
#include <win32.h>

#include <string>

// The program's own entry point.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The process entry: a real window when a display is there, the headless host
// otherwise; the program gets its module handle, the arguments joined as its
// command line and the normal show command.
int main(int argc, char** argv) {
  layer::SelectHost();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
