// What every test on the virtual display needs: the real mouse and keyboard
// through xdotool, and the thread's window messages delivered for a while.
#pragma once

#include <win32.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace smoketest {

inline bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

inline void PumpMessages(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (static_cast<int32_t>(end - GetTickCount()) > 0);
}

}  // namespace smoketest
