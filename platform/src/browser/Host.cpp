#include "WebBrowser.h"

#include <atlhost.h>

namespace {

constexpr char kHostClass[] = "AtlAxWin71";
constexpr char kBrowserName[] = "Shell.Explorer";
constexpr int kControlSlot = 0;

layer::browser::WebBrowser* ControlOf(HWND window) {
  return reinterpret_cast<layer::browser::WebBrowser*>(GetWindowLongPtrA(window, kControlSlot));
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::browser::WebBrowser* control = ControlOf(window);
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (create->lpszName != nullptr && _stricmp(create->lpszName, kBrowserName) == 0)
      SetWindowLongPtrA(window, kControlSlot,
                        reinterpret_cast<LONG_PTR>(layer::browser::WebBrowser::Create(window)));
    return 0;
  }
  if (message == WM_NCDESTROY && control != nullptr) {
    SetWindowLongPtrA(window, kControlSlot, 0);
    control->Quit();
    control->Release();
  }
  if (message == RegisterWindowMessageA("WM_ATLGETCONTROL"))
    return reinterpret_cast<LRESULT>(
        control != nullptr ? static_cast<IUnknown*>(static_cast<IWebBrowser2*>(control)) : nullptr);
  if (message == layer::browser::RunNavigationsMessage() && control != nullptr) {
    control->RunNavigations();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

BOOL AtlAxWinInit() {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = HostProc;
  info.cbWndExtra = sizeof(LONG_PTR);
  info.hInstance = GetModuleHandleA(nullptr);
  info.lpszClassName = kHostClass;
  return RegisterClassExA(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL AtlAxWinTerm() {
  return UnregisterClassA(kHostClass, GetModuleHandleA(nullptr));
}
