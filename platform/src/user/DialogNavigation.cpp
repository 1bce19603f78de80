// The dialog manager's keyboard: Tab, Enter and Escape.
#include "Controls.h"
#include "UserState.h"

#include <algorithm>

namespace {

// Looks at the control's own state only: it must be visible, enabled and have WS_TABSTOP.
bool CanTakeFocus(HWND control) {
  const user::Window* window = user::Find(control);
  return window && window->visible && !(window->style & WS_DISABLED) && (window->style & WS_TABSTOP);
}

// With a message, the control can decide about that very key; without one, it describes itself in
// general.
LRESULT DialogCode(HWND control, const MSG* msg) {
  return SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

void MoveFocus(HWND dialog, HWND from, bool previous) {
  HWND next = GetNextDlgTabItem(dialog, from, previous);
  if (next == nullptr) return;
  SetFocus(next);
  // A control that supports selection, such as an edit field, gets all its text selected, so
  // typing replaces it.
  if (DialogCode(next, nullptr) & DLGC_HASSETSEL) SendMessageA(next, EM_SETSEL, 0, -1);
}

// A disabled button is not pressed by its key.
void Command(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button != nullptr && !IsWindowEnabled(button)) return;
  // Also sent when the dialog has no such button, with a null lParam: Escape reaches the dialog as
  // IDCANCEL even without a Cancel button.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The focused push button, else the default button, else IDOK.
void PressDefault(HWND dialog, HWND focus, LRESULT focusCode) {
  if (focus != dialog && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    Command(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  // DefaultId answers 0 when there is no default button, so the high word tells a real id from
  // none.
  Command(dialog, HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : IDOK);
}

// Maps a key press and the character it produces to one key code, so Navigate can treat both
// alike; 0 means no navigation key.
UINT NavigationKey(const MSG& msg) {
  if (msg.message == WM_KEYDOWN) return static_cast<UINT>(msg.wParam);
  if (msg.message != WM_CHAR) return 0;
  switch (msg.wParam) {
    case '\t':
      return VK_TAB;
    case '\r':
      return VK_RETURN;
    case 0x1B:
      return VK_ESCAPE;
  }
  return 0;
}

// True when the message was a navigation key the dialog took.
bool Navigate(HWND dialog, const MSG& msg) {
  UINT key = NavigationKey(msg);
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
  LRESULT code = msg.hwnd == dialog ? 0 : DialogCode(msg.hwnd, &msg);
  // The control wants the key itself, so the caller dispatches it as an ordinary message.
  if ((code & DLGC_WANTMESSAGE) || (key == VK_TAB && (code & DLGC_WANTTAB))) return false;
  // The key press has already done the work. Its character is only swallowed, or one key stroke
  // would act twice.
  if (msg.message == WM_CHAR) return true;
  // The high bit of the key state means that Shift is down, which turns the direction round.
  if (key == VK_TAB) MoveFocus(dialog, msg.hwnd, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
  if (key == VK_RETURN) PressDefault(dialog, msg.hwnd, code);
  if (key == VK_ESCAPE) Command(dialog, IDCANCEL);
  return true;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> order = user::ControlsInOrder(dialog);
  if (previous) std::reverse(order.begin(), order.end());
  auto from = std::find(order.begin(), order.end(), control);
  if (order.empty()) return nullptr;
  // Without a control to start from, the search begins at the first one.
  size_t start = from == order.end() ? order.size() - 1 : static_cast<size_t>(from - order.begin());
  // Wraps round and tries the starting control last, so it is returned if nothing else qualifies.
  // With three controls and no starting point, start is 2 and step 1 gives index 0.
  for (size_t step = 1; step <= order.size(); ++step) {
    HWND candidate = order[(start + step) % order.size()];
    if (CanTakeFocus(candidate)) return candidate;
  }
  return nullptr;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (msg == nullptr || !IsWindow(dialog)) return FALSE;
  // Messages for windows outside the dialog are left to the caller.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  // Keys the dialog did not take are dispatched here, so after TRUE the caller must not dispatch
  // the message again.
  if (!Navigate(dialog, *msg)) {
    TranslateMessage(msg);
    DispatchMessageA(msg);
  }
  return TRUE;
}
