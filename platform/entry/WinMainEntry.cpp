#include <layer/host.h>
#include <layer/signals.h>
#include <win32.h>

#include <cstdio>
#include <string>

// The program's own entry point.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The process entry: a real window on the display (the headless host only
// when a test asks for it), the termination signals ending the program as its
// window's destruction would; the program gets its module handle, the
// arguments joined as its command line and the normal show command.
int main(int argc, char** argv) {
  if (layer::SelectHost() == nullptr) {
    std::fprintf(stderr,
                 "%s: no display: set DISPLAY (or WAYLAND_DISPLAY) to a display this program can reach\n",
                 argc > 0 ? argv[0] : "program");
    return 1;
  }
  layer::EndOnTerminationSignals();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
}
