// The button control: push buttons, check boxes, radio buttons, group boxes.
#include "Controls.h"

namespace user {
namespace {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

DWORD Kind(HWND button) {
  return static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsGroupStart(HWND control) {
  return (GetWindowLongA(control, GWL_STYLE) & WS_GROUP) != 0;
}

// Checks the radio button and unchecks the other automatic ones of its group
// (from the control with WS_GROUP up to the next one).
void CheckInGroup(HWND button) {
  std::vector<HWND> order = ControlsInOrder(GetParent(button));
  size_t at = 0;
  while (at < order.size() && order[at] != button) ++at;
  size_t first = at;
  while (first > 0 && first < order.size() && !IsGroupStart(order[first])) --first;
  for (size_t i = first; i < order.size(); ++i) {
    if (i > first && IsGroupStart(order[i])) break;
    if (order[i] != button && Kind(order[i]) == BS_AUTORADIOBUTTON)
      SendMessageA(order[i], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND button, ButtonState& state) {
  state.pushed = false;
  DWORD kind = Kind(button);
  if (kind == BS_GROUPBOX || !IsWindowEnabled(button)) return;
  if (kind == BS_AUTOCHECKBOX)
    SendMessageA(button, BM_SETCHECK, state.check ? BST_UNCHECKED : BST_CHECKED, 0);
  if (kind == BS_AUTORADIOBUTTON) CheckInGroup(button);
  InvalidateRect(button, nullptr, TRUE);
  NotifyParent(button, BN_CLICKED);
}

bool Inside(HWND button, LPARAM lParam) {
  RECT rect;
  GetClientRect(button, &rect);
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

LRESULT DialogCode(HWND button) {
  switch (Kind(button)) {
    case BS_PUSHBUTTON:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
  }
  return DLGC_BUTTON;
}

void SetCheck(HWND button, ButtonState& state, WPARAM check) {
  DWORD kind = Kind(button);
  if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_GROUPBOX) return;
  state.check = check == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
  InvalidateRect(button, nullptr, TRUE);
}

LRESULT Handle(HWND button, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return state.check;
    case BM_SETCHECK:
      SetCheck(button, state, wParam);
      return 0;
    case BM_GETSTATE:
      return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      state.pushed = wParam != 0;
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
      SetWindowLongA(button, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      Click(button, state);
      return 0;
    case WM_GETDLGCODE:
      return DialogCode(button);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Kind(button) == BS_GROUPBOX) return 0;
      SetFocus(button);
      state.pushed = true;
      return 0;
    case WM_LBUTTONUP:
      if (state.pushed && Inside(button, lParam)) Click(button, state);
      state.pushed = false;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && Kind(button) != BS_GROUPBOX) state.pushed = true;
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state.pushed) Click(button, state);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      state.focused = message == WM_SETFOCUS;
      state.pushed = false;
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      InvalidateRect(button, nullptr, TRUE);
      break;
  }
  return DefWindowProcA(button, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithState<ButtonState>(window, message, wParam, lParam, Handle);
}

}  // namespace user
