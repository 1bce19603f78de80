/*
 * Provides the window class that hosts the browser control and the document window class inside it
 * that takes the input. On creation the host makes the control and keeps its pointer in the
 * window's extra bytes; the document window finds it through its parent and forwards mouse, wheel
 * and keys. Other code gets the control with the WM_ATLGETCONTROL message. AtlAxWinInit has to
 * register both classes before a host is created.
 */
#include "WebBrowser.h"

#include <atlhost.h>

namespace {

constexpr char kHostClass[] = "AtlAxWin71";
constexpr char kBrowserName[] = "Shell.Explorer";
constexpr int kControlSlot = 0;
constexpr char kDocumentClass[] = "Internet Explorer_Server";
// Slot 0 again, but in the document window, whose class has extra bytes of its own.
constexpr int kLeadByteSlot = 0;

layer::browser::WebBrowser* ControlOf(HWND window) {
  return reinterpret_cast<layer::browser::WebBrowser*>(GetWindowLongPtrA(window, kControlSlot));
}

// A typed character: code page 932 bytes, a lead byte waiting for its trail.
void TypeByte(HWND window, layer::browser::WebBrowser* control, BYTE byte) {
  const auto lead = static_cast<char>(GetWindowLongPtrA(window, kLeadByteSlot));
  if (lead == 0 && IsDBCSLeadByte(byte)) {
    SetWindowLongPtrA(window, kLeadByteSlot, byte);
    return;
  }
  SetWindowLongPtrA(window, kLeadByteSlot, 0);
  // The bytes 0x82 and 0xA0 arrive in two messages and are converted together; a single byte is
  // taken from bytes + 1.
  const char bytes[2] = {lead, static_cast<char>(byte)};
  WCHAR character = 0;
  if (MultiByteToWideChar(932, 0, lead != 0 ? bytes : bytes + 1, lead != 0 ? 2 : 1, &character, 1) == 1)
    control->Type(character);
}

bool Held(int key) {
  return GetKeyState(key) < 0;
}

// The document window over the whole host: it takes the page's mouse and
// keys (it takes the focus when clicked).
LRESULT CALLBACK DocumentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::browser::WebBrowser* control = ControlOf(GetParent(window));
  if (control == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  // The signed casts keep coordinates left of or above the window negative.
  const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
      SetFocus(window);
      control->MouseDown(x, y);
      return 0;
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) != 0) control->MouseMove(x, y);
      return 0;
    case WM_LBUTTONUP:
      control->MouseUp(x, y);
      return 0;
    case WM_CHAR:
      TypeByte(window, control, static_cast<BYTE>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (control->Key(static_cast<unsigned>(wParam), Held(VK_SHIFT), Held(VK_CONTROL))) return 0;
      break;
    case WM_MOUSEWHEEL:
      control->Wheel(static_cast<SHORT>(HIWORD(wParam)));
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  layer::browser::WebBrowser* control = ControlOf(window);
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // A host with another name, or none, is still created but has no control.
    if (create->lpszName == nullptr || _stricmp(create->lpszName, kBrowserName) != 0) return 0;
    SetWindowLongPtrA(window, kControlSlot,
                      reinterpret_cast<LONG_PTR>(layer::browser::WebBrowser::Create(window)));
    CreateWindowExA(0, kDocumentClass, "", WS_CHILD | WS_VISIBLE, 0, 0, create->cx, create->cy, window,
                    nullptr, GetModuleHandleA(nullptr), nullptr);
    return 0;
  }
  // By WM_NCDESTROY the child windows are gone. The slot is cleared first, so messages sent during
  // Quit find no control; then the host's reference is dropped.
  if (message == WM_NCDESTROY && control != nullptr) {
    SetWindowLongPtrA(window, kControlSlot, 0);
    control->Quit();
    control->Release();
  }
  // A registered message gets its number at run time, so it cannot be a case label. The pointer is
  // returned without adding a reference.
  if (message == RegisterWindowMessageA("WM_ATLGETCONTROL"))
    return reinterpret_cast<LRESULT>(
        control != nullptr ? static_cast<IUnknown*>(static_cast<IWebBrowser2*>(control)) : nullptr);
  if (message == layer::browser::RunNavigationsMessage() && control != nullptr) {
    control->RunNavigations();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool Register(const char* name, WNDPROC proc) {
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  info.lpfnWndProc = proc;
  info.cbWndExtra = sizeof(LONG_PTR);
  info.hInstance = GetModuleHandleA(nullptr);
  info.lpszClassName = name;
  // A class that already exists counts as success, so AtlAxWinInit can be called again.
  return RegisterClassExA(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

BOOL AtlAxWinInit() {
  return Register(kHostClass, HostProc) && Register(kDocumentClass, DocumentProc);
}

BOOL AtlAxWinTerm() {
  // Kept in a variable so that a failure here does not skip unregistering the host class.
  const BOOL document = UnregisterClassA(kDocumentClass, GetModuleHandleA(nullptr));
  return UnregisterClassA(kHostClass, GetModuleHandleA(nullptr)) && document;
}
