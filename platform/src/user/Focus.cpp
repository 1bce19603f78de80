// Activation of top-level windows and the keyboard focus, with the messages
// Windows sends when they move.
#include "UserState.h"

namespace user {
namespace {

HWND g_active = nullptr;
HWND g_focus = nullptr;

void MoveFocus(HWND target) {
  // g_focus changes before the messages go out, so a handler that asks GetFocus sees the new
  // window. The WM_KILLFOCUS handler may move the focus again; then g_focus no longer equals the
  // target and its WM_SETFOCUS is skipped.
  HWND old = g_focus;
  if (old == target) return;
  g_focus = target;
  if (IsWindow(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(target), 0);
  if (IsWindow(target) && g_focus == target) Send(target, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

}  // namespace

void Activate(HWND window) {
  HWND old = g_active;
  if (old == window) return;
  g_active = window;
  if (IsWindow(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  } else {
    // WM_ACTIVATEAPP goes out only when no live window was active before; a switch between two
    // windows does not send it.
    Send(window, WM_ACTIVATEAPP, TRUE, 0);
  }
  Send(window, WM_NCACTIVATE, TRUE, 0);
  Send(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

void Deactivate() {
  HWND old = g_active;
  if (old == nullptr) return;
  g_active = nullptr;
  Send(old, WM_NCACTIVATE, FALSE, 0);
  Send(old, WM_ACTIVATE, WA_INACTIVE, 0);
  Send(old, WM_ACTIVATEAPP, FALSE, 0);
  MoveFocus(nullptr);
}

void ForgetWindow(HWND window) {
  // The focus may be on a child, which cannot keep it when its parent goes.
  if (g_focus == window || IsChild(window, g_focus)) MoveFocus(nullptr);
  if (g_active == window) {
    Send(window, WM_NCACTIVATE, FALSE, 0);
    Send(window, WM_ACTIVATE, WA_INACTIVE, 0);
    Send(window, WM_ACTIVATEAPP, FALSE, 0);
    g_active = nullptr;
  }
}

}  // namespace user

HWND SetFocus(HWND window) {
  // Read before Activate, whose message handlers may move the focus themselves.
  HWND old = user::g_focus;
  if (window != nullptr) {
    if (user::Require(window) == nullptr) return nullptr;
    HWND root = user::RootOf(window);
    // The root is activated first, so its activation messages come before WM_SETFOCUS. A null
    // window drops the focus but leaves the active window.
    if (root != user::g_active) user::Activate(root);
  }
  user::MoveFocus(window);
  return old;
}

HWND GetFocus() {
  return user::g_focus;
}

HWND GetActiveWindow() {
  return user::g_active;
}

HWND GetForegroundWindow() {
  return user::g_active;
}

BOOL SetForegroundWindow(HWND window) {
  if (user::Require(window) == nullptr) return FALSE;
  user::Activate(user::RootOf(window));
  return TRUE;
}

// Owned popups are not kept, so a window is its own last active popup.
HWND GetLastActivePopup(HWND window) {
  return IsWindow(window) ? window : nullptr;
}
