// A visible top-level window of the headless host that has the focus, for
// input tests; every message goes first to a hook the test may set.
#pragma once

#include <layer/headless.h>
#include <layer/headless_input.h>
#include <win32.h>

#include <functional>

class InputWindow {
 public:
  // True: the message was handled and DefWindowProcA does not see it.
  using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;

  InputWindow() {
    layer::headless::Reset();
    layer::headless::ResetInput();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = Proc;
    info.lpszClassName = kClassName;
    RegisterClassExA(&info);
    m_hWnd = CreateWindowExA(0, kClassName, "", WS_OVERLAPPED | WS_VISIBLE, 10, 20, 640, 480, nullptr,
                             nullptr, nullptr, nullptr);
    SetForegroundWindow(m_hWnd);
    SetFocus(m_hWnd);
    Pump();
  }
  ~InputWindow() {
    CurrentHook() = nullptr;
    DestroyWindow(m_hWnd);
    UnregisterClassA(kClassName, nullptr);
    layer::headless::ResetInput();
    layer::headless::Reset();
  }
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;

  HWND Handle() const { return m_hWnd; }
  // What every message goes to first.
  static Hook& CurrentHook() {
    static Hook s_hook;
    return s_hook;
  }
  // Delivers every posted message and host event.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

 private:
  static constexpr const char* kClassName = "InputTestWindow";

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CurrentHook() && CurrentHook()(window, message, wParam, lParam)) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND m_hWnd = nullptr;
};
