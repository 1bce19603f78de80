// Web addresses open in the desktop's browser through xdg-open.
#include <shellapi.h>

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;

namespace {

HINSTANCE Answer(INT_PTR value) {
  return reinterpret_cast<HINSTANCE>(value);
}

bool IsWebAddress(LPCSTR file) {
  return file != nullptr && (strncasecmp(file, "https:", 6) == 0 || strncasecmp(file, "http:", 5) == 0);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT) {
  if ((verb != nullptr && strcasecmp(verb, "open") != 0) || !IsWebAddress(file))
    return Answer(SE_ERR_NOASSOC);
  char program[] = "xdg-open";
  std::string address = file;
  char* arguments[] = {program, address.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return Answer(SE_ERR_NOASSOC);
  // The browser outlives the call; its starter is reaped when it ends.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return Answer(42);
}
