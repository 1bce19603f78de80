// The window of a benchmark's graphics device on the headless host: the host
// reset, the class registered and an 800x600 window made.
#pragma once

#include <layer/headless.h>
#include <win32.h>

inline HWND MakeBenchWindow(const char* pszClassName) {
  layer::headless::Reset();
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = DefWindowProcA;
  info.lpszClassName = pszClassName;
  RegisterClassExA(&info);
  return CreateWindowExA(0, pszClassName, "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
}
