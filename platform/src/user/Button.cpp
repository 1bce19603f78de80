// The button control: push buttons, check boxes, radio buttons, group boxes.
#include "ControlPaint.h"
#include "Controls.h"

namespace user {
namespace {

// Runs the button window class: Handle receives the messages together with the window's
// ButtonState, and the style's type bits, read afresh through Kind, decide how a button behaves
// and looks. A mouse press takes focus and capture, moves sink or raise the button, and Release
// turns a press that ends inside into Click. Click updates the check mark by message and then
// tells the parent. Painting reads the state without changing it; changes to the look are
// requested through InvalidateRect.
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
  // Walks back to the control that starts the group. A button not found in the list leaves first
  // at the end, so the loops do nothing and the button is simply checked.
  size_t first = at;
  while (first > 0 && first < order.size() && !IsGroupStart(order[first])) --first;
  for (size_t i = first; i < order.size(); ++i) {
    // The first control normally carries WS_GROUP itself, so only a later one ends the group. In
    // the order A (group), B, C, D (group), checking C starts at A, unchecks A and B if they are
    // automatic, and stops at D.
    if (i > first && IsGroupStart(order[i])) break;
    if (order[i] != button && Kind(order[i]) == BS_AUTORADIOBUTTON)
      SendMessageA(order[i], BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND button, ButtonState& state) {
  // Cleared before the early return, so a disabled button does not stay pushed.
  state.pushed = false;
  DWORD kind = Kind(button);
  if (kind == BS_GROUPBOX || !IsWindowEnabled(button)) return;
  // Only the automatic kinds change their own mark; a plain check box or radio button leaves that
  // to the parent's answer to BN_CLICKED.
  if (kind == BS_AUTOCHECKBOX)
    SendMessageA(button, BM_SETCHECK, state.check ? BST_UNCHECKED : BST_CHECKED, 0);
  if (kind == BS_AUTORADIOBUTTON) CheckInGroup(button);
  InvalidateRect(button, nullptr, TRUE);
  // Sent last, so a parent that asks for the check in its handler reads the new value.
  NotifyParent(button, BN_CLICKED);
}

bool Inside(HWND button, LPARAM lParam) {
  RECT rect;
  GetClientRect(button, &rect);
  // The coordinates are signed: with the mouse captured, a point left of or above the button
  // arrives as negative and must count as outside.
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void SetPushed(HWND button, ButtonState& state, bool pushed) {
  // Mouse moves call this repeatedly; without the test each of them would cause a repaint.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  InvalidateRect(button, nullptr, TRUE);
}

// The press held the mouse: a release over the button clicks it, one elsewhere does nothing.
void Release(HWND button, ButtonState& state, LPARAM lParam) {
  // Decided before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED to this button
  // and its handler clears pushed.
  const bool clicked = state.pushed && Inside(button, lParam);
  if (GetCapture() == button) ReleaseCapture();
  SetPushed(button, state, false);
  if (clicked) Click(button, state);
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
  // Anything but BST_CHECKED is stored as unchecked, BST_INDETERMINATE included, so there is no
  // third state.
  state.check = check == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
  InvalidateRect(button, nullptr, TRUE);
}

constexpr LONG kMarkSize = 13;  // the box of a check box, the circle of a radio button
constexpr LONG kMarkGap = 4;    // between the mark and the label

void PaintPush(HWND button, const ButtonState& state, HDC dc, RECT rect) {
  FillSystem(dc, rect, COLOR_BTNFACE);
  if (Kind(button) == BS_DEFPUSHBUTTON || state.focused) {
    FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Moves inward so that the raised or sunken edge does not cover the frame just drawn.
    rect = Inset(rect, 1, 1);
  }
  // BF_ADJUST shrinks rect to the inside of the edge; the label and the focus rectangle below rely
  // on that.
  DrawEdge(dc, &rect, state.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  RECT label = state.pushed ? RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1} : rect;
  DrawLabel(dc, TextOf(button), label, kLabelCentre | kLabelMiddle, TextColourOf(button));
  if (state.focused) {
    const RECT focus = Inset(rect, 2, 2);
    DrawFocusRect(dc, &focus);
  }
}

// A tick of two strokes, three pixels thick, in the box's inside.
void DrawTick(HDC dc, const RECT& inside, COLORREF colour) {
  // The offset of each column's top: the stroke falls to 4 in the third column and climbs back to
  // 0 in the last. Each column is one pixel wide and three high, so the tick covers 7 by 7 pixels,
  // starting one pixel in from the corner.
  constexpr LONG kTops[] = {2, 3, 4, 3, 2, 1, 0};
  for (LONG column = 0; column < 7; ++column) {
    FillColour(dc,
               RECT{inside.left + 1 + column, inside.top + 1 + kTops[column], inside.left + 2 + column,
                    inside.top + 4 + kTops[column]},
               colour);
  }
}

void PaintMark(HWND button, const ButtonState& state, HDC dc, const RECT& mark) {
  const COLORREF ink = TextColourOf(button);
  if (Kind(button) == BS_AUTORADIOBUTTON || Kind(button) == BS_RADIOBUTTON) {
    // Three discs on one centre, painted from large to small: for a 13 pixel mark they are 13, 11
    // and 5 pixels across, which leaves a ring, a field and a dot.
    FillDisc(dc, mark, GetSysColor(COLOR_BTNSHADOW));
    FillDisc(dc, Inset(mark, 1, 1), GetSysColor(state.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state.check == BST_CHECKED) FillDisc(dc, Inset(mark, 4, 4), ink);
    return;
  }
  RECT box = mark;
  FillSystem(dc, box, state.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (state.check == BST_CHECKED) DrawTick(dc, box, ink);
}

void PaintCheck(HWND button, const ButtonState& state, HDC dc, const RECT& rect) {
  FillSystem(dc, rect, COLOR_BTNFACE);
  // Centres the mark vertically: in a rectangle 21 high it starts 4 pixels down.
  const LONG top = rect.top + (rect.bottom - rect.top - kMarkSize) / 2;
  PaintMark(button, state, dc, RECT{rect.left, top, rect.left + kMarkSize, top + kMarkSize});
  const RECT label{rect.left + kMarkSize + kMarkGap, rect.top, rect.right, rect.bottom};
  DrawLabel(dc, TextOf(button), label, kLabelLeft | kLabelMiddle, TextColourOf(button));
  if (state.focused) {
    // The focus rectangle hugs the measured text, one pixel outside it, and not the whole label
    // area.
    const SIZE size = LabelSize(dc, TextOf(button));
    const LONG labelTop = rect.top + (rect.bottom - rect.top - size.cy) / 2;
    const RECT focus{label.left - 1, labelTop - 1, label.left + size.cx + 1, labelTop + size.cy + 1};
    DrawFocusRect(dc, &focus);
  }
}

// An etched frame with the label over its top edge; the inside is left to what lies there.
void PaintGroup(HWND button, HDC dc, const RECT& rect) {
  const std::string label = TextOf(button);
  const SIZE size = LabelSize(dc, label);
  // The top edge runs through the middle of the label: with text 12 high the frame starts 6 pixels
  // down.
  RECT frame{rect.left, rect.top + size.cy / 2, rect.right, rect.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  // Blanks the part of the edge behind the text, so it has to follow DrawEdge. The strip is 4
  // pixels wider than the text, and the inset of 2 on either side leaves exactly the text's width.
  const RECT behind{rect.left + 6, rect.top, rect.left + 10 + size.cx, rect.top + size.cy};
  FillSystem(dc, behind, COLOR_BTNFACE);
  DrawLabel(dc, label, Inset(behind, 2, 0), kLabelLeft, TextColourOf(button));
}

void Paint(HWND button, const ButtonState& state) {
  PaintControl(button, [&](HDC dc) {
    RECT rect;
    GetClientRect(button, &rect);
    switch (Kind(button)) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return PaintPush(button, state, dc, rect);
      case BS_GROUPBOX:
        return PaintGroup(button, dc, rect);
    }
    // The kinds not returned above, check boxes and radio buttons among them, are drawn as a mark
    // with a label.
    PaintCheck(button, state, dc, rect);
  });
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
      // Replaces the type bits alone; the other style bits, such as WS_GROUP, stay as they were.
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
      // Focus comes before the push, because the WM_SETFOCUS handler clears pushed and would undo
      // it.
      SetFocus(button);
      SetPushed(button, state, true);
      SetCapture(button);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button raises it and dragging back sinks it again, as long as it holds
      // the capture.
      if (GetCapture() == button) SetPushed(button, state, Inside(button, lParam));
      return 0;
    case WM_LBUTTONUP:
      Release(button, state, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture cancels the press, so a later release does not click.
      SetPushed(button, state, false);
      return 0;
    case WM_KEYDOWN:
      // Space only arms the button; the click comes with the key's release, and losing the focus
      // in between cancels it.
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
    case WM_ENABLE:
      // These two go on to DefWindowProcA after the repaint request, since the default handling
      // still has to do its part.
      InvalidateRect(button, nullptr, TRUE);
      break;
    case WM_PAINT:
      Paint(button, state);
      return 0;
  }
  return DefWindowProcA(button, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithState<ButtonState>(window, message, wParam, lParam, Handle);
}

}  // namespace user
