// The edit control: text with a selection that scrolls by lines and copies
// to the clipboard. Lines end with CR LF. The mouse selects by dragging over
// the text and scrolls with the scroll bar.
#include "Controls.h"
#include "EditView.h"
#include "ScrollBar.h"

#include <algorithm>

namespace user {
namespace {

// Positions are byte offsets into the text and lines count from 0. SetSelection keeps selStart at
// or below selEnd, while anchor can sit at either end, so a drag can cross it.
struct EditState {
  size_t selStart = 0;
  size_t selEnd = 0;
  size_t anchor = 0;  // where a drag selection started
  int firstLine = 0;
  size_t limit = 0;  // 0: the default
  bool selecting = false;
  bool draggingThumb = false;
  LONG thumbGrip = 0;  // the thumb's top above the pointer while it is dragged
};

// The typing limit before EM_SETLIMITTEXT.
constexpr size_t kDefaultLimit = 32767;

// Empty text still counts as one line, because LineStarts begins with the entry 0.
int LineCount(const std::string& text) {
  return static_cast<int>(LineStarts(text).size());
}

bool IsMultiLine(HWND edit) {
  return (GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE) != 0;
}

// Scrolls to the line, kept between the first and the last full page; the
// lines moved (negative: up).
int ScrollTo(HWND edit, EditState& state, int line) {
  // With 10 lines and 4 visible the last allowed first line is 6. When the text is shorter than a
  // page the difference is negative, and the max turns it into 0, which also keeps the bounds of
  // the clamp below in order.
  int last = std::max(0, LineCount(TextOf(edit)) - EditView(edit).VisibleLines());
  int target = IsMultiLine(edit) ? std::clamp(line, 0, last) : 0;
  int moved = target - state.firstLine;
  if (moved != 0) InvalidateRect(edit, nullptr, TRUE);
  state.firstLine = target;
  return moved;
}

// Turns an SB_ code into a target line and leaves the range check to ScrollTo, so the sums here
// may overshoot at either end. The result is the number of lines really moved; a code without a
// case, such as SB_ENDSCROLL, moves nothing and gives 0.
int ScrollRequest(HWND edit, EditState& state, WPARAM request) {
  int page = EditView(edit).VisibleLines();
  switch (LOWORD(request)) {
    case SB_LINEUP:
      return ScrollTo(edit, state, state.firstLine - 1);
    case SB_LINEDOWN:
      return ScrollTo(edit, state, state.firstLine + 1);
    case SB_PAGEUP:
      return ScrollTo(edit, state, state.firstLine - page);
    case SB_PAGEDOWN:
      return ScrollTo(edit, state, state.firstLine + page);
    case SB_TOP:
      return ScrollTo(edit, state, 0);
    case SB_BOTTOM:
      // The line count is one past the last line; ScrollTo pulls it back to the last full page.
      return ScrollTo(edit, state, LineCount(TextOf(edit)));
  }
  return 0;
}

// Takes the ends in either order, since a drag may run backwards. The anchor is left alone:
// callers that start a new selection set it themselves.
void SetSelection(HWND edit, EditState& state, size_t from, size_t to) {
  state.selStart = std::min(from, to);
  state.selEnd = std::max(from, to);
  InvalidateRect(edit, nullptr, TRUE);
}

// -1 as the start removes the selection; -1 as the end means the end of the text.
void Select(HWND edit, EditState& state, WPARAM start, LPARAM end) {
  std::string text = TextOf(edit);
  // A negative value means the end of the text and a value past the end is cut to it. The result
  // then goes through CharacterBoundary, because a character can take two bytes.
  auto position = [&](INT_PTR value) {
    size_t at = value < 0 ? text.size() : std::min(static_cast<size_t>(value), text.size());
    return CharacterBoundary(text, at);
  };
  // WPARAM is unsigned, so the cast is needed to recognise -1. A start of 0 with an end of -1
  // selects the whole text; a start of -1 collapses the selection to its end.
  if (static_cast<INT_PTR>(start) == -1) {
    SetSelection(edit, state, state.selEnd, state.selEnd);
  } else {
    SetSelection(edit, state, position(static_cast<INT_PTR>(start)), position(static_cast<INT_PTR>(end)));
  }
  // A later click with Shift extends from the lower end, whatever order the caller gave.
  state.anchor = state.selStart;
}

// Both pointers are optional and receive the full offsets. The return value has 16 bits for each:
// 3 to 10 gives 0x000A0003, while an end of 70000 does not fit and gives -1.
LRESULT GetSelection(const EditState& state, WPARAM wParam, LPARAM lParam) {
  if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(state.selStart);
  if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(state.selEnd);
  bool fits = state.selStart <= 0xFFFF && state.selEnd <= 0xFFFF;
  return fits ? MAKELRESULT(state.selStart, state.selEnd) : -1;
}

void Copy(HWND edit, const EditState& state) {
  // With nothing selected the clipboard keeps what it has.
  if (state.selEnd <= state.selStart) return;
  CopyToClipboard(edit, TextOf(edit).substr(state.selStart, state.selEnd - state.selStart));
}

// GetKeyState follows the messages already taken from the queue, so this is Ctrl as it was when
// the key being handled was typed, not as it is now.
bool ControlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The keys move the view and leave the selection as it is. Home and End act only together with
// Ctrl.
void KeyDown(HWND edit, EditState& state, WPARAM key) {
  bool control = ControlDown();
  if (control && (key == 'C' || key == VK_INSERT)) Copy(edit, state);
  if (key == VK_UP) ScrollRequest(edit, state, SB_LINEUP);
  if (key == VK_DOWN) ScrollRequest(edit, state, SB_LINEDOWN);
  if (key == VK_PRIOR) ScrollRequest(edit, state, SB_PAGEUP);
  if (key == VK_NEXT) ScrollRequest(edit, state, SB_PAGEDOWN);
  if (control && key == VK_HOME) ScrollRequest(edit, state, SB_TOP);
  if (control && key == VK_END) ScrollRequest(edit, state, SB_BOTTOM);
}

// Built afresh from the current text and first line for hit testing, dragging and painting, so all
// three see the same thumb position and no copy can go stale.
ScrollBar BarOf(HWND edit, const EditState& state) {
  const EditView view(edit);
  return ScrollBar(view.ScrollBarArea(), state.firstLine, view.VisibleLines(), LineCount(TextOf(edit)));
}

// The coordinates are signed: with the mouse captured, a pointer 5 pixels above the window arrives
// as -5, which LOWORD or HIWORD would read as 65531.
POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void ClickScrollBar(HWND edit, EditState& state, ScrollBar::Part part, POINT point) {
  // Indexed by the part, so the order must follow ScrollBar::Part. The thumb is handled apart
  // below, and ButtonDown does not pass kNowhere on.
  static constexpr WORD kRequests[] = {0, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
  if (part != ScrollBar::kThumb) {
    ScrollRequest(edit, state, kRequests[part]);
    return;
  }
  state.draggingThumb = true;
  // Remembers where on the thumb it was gripped. With the pointer at 50 and the thumb's top at 42
  // the grip is 8, so a move to 60 asks for a top of 52 and the thumb does not jump.
  state.thumbGrip = point.y - BarOf(edit, state).ThumbTop();
  SetCapture(edit);
}

// A press on the text starts a selection there (Shift extends the one there is).
void ButtonDown(HWND edit, EditState& state, WPARAM keys, LPARAM lParam) {
  SetFocus(edit);
  const POINT point = PointOf(lParam);
  const ScrollBar::Part part = BarOf(edit, state).HitTest(point);
  if (part != ScrollBar::kNowhere) {
    ClickScrollBar(edit, state, part, point);
    return;
  }
  const size_t at = EditView(edit).PositionAt(TextOf(edit), state.firstLine, point);
  // Without Shift both ends become the clicked position, which gives an empty selection for the
  // drag to widen.
  if (!(keys & MK_SHIFT)) state.anchor = at;
  SetSelection(edit, state, state.anchor, at);
  state.selecting = true;
  // With the capture, moves outside the window still arrive, which scrolling past the edge in Drag
  // depends on.
  SetCapture(edit);
}

// Dragging above or below the text scrolls a line at a time toward the pointer.
void Drag(HWND edit, EditState& state, LPARAM lParam) {
  const POINT point = PointOf(lParam);
  if (state.draggingThumb) {
    ScrollTo(edit, state, BarOf(edit, state).FirstForThumbTop(point.y - state.thumbGrip));
    return;
  }
  if (!state.selecting) return;
  const EditView view(edit);
  const RECT area = view.TextArea();
  // Scroll before looking up the position, as PositionAt works from the new first line. Each mouse
  // move scrolls at most one line; there is no timer, so a pointer held still does not scroll.
  if (point.y < area.top) ScrollRequest(edit, state, SB_LINEUP);
  if (point.y >= area.bottom) ScrollRequest(edit, state, SB_LINEDOWN);
  SetSelection(edit, state, state.anchor, view.PositionAt(TextOf(edit), state.firstLine, point));
}

// Can run twice for one drag, from the button release and again from WM_CAPTURECHANGED, so it does
// no more than clear the flags. The selection stays.
void EndDrag(EditState& state) {
  state.selecting = state.draggingThumb = false;
}

void Paint(HWND edit, const EditState& state) {
  PaintControl(edit, [&](HDC dc) {
    RECT client;
    GetClientRect(edit, &client);
    const LONG style = GetWindowLongA(edit, GWL_STYLE);
    const bool plain = (style & ES_READONLY) || !IsWindowEnabled(edit);
    FillSystem(dc, client, plain ? COLOR_BTNFACE : COLOR_WINDOW);
    if (style & WS_BORDER) DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    // Without the focus an empty range is passed, which hides the highlight but keeps the
    // selection in the state for when the focus returns.
    const bool shown = GetFocus() == edit;
    EditView(edit).Paint(dc, TextOf(edit), state.firstLine, shown ? state.selStart : 0,
                         shown ? state.selEnd : 0, TextColourOf(edit));
    if (style & WS_VSCROLL) BarOf(edit, state).Paint(dc);
  });
}

LRESULT Handle(HWND edit, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      DefWindowProcA(edit, message, wParam, lParam);
      // The old offsets and first line could lie beyond the end of the new text, where Copy's
      // substr would throw.
      state.selStart = state.selEnd = state.anchor = 0;
      state.firstLine = 0;
      InvalidateRect(edit, nullptr, TRUE);
      return TRUE;
    case EM_GETSEL:
      return GetSelection(state, wParam, lParam);
    case EM_SETSEL:
      Select(edit, state, wParam, lParam);
      return 0;
    case EM_GETLINECOUNT:
      return LineCount(TextOf(edit));
    case EM_GETFIRSTVISIBLELINE:
      return state.firstLine;
    case EM_LINESCROLL:
      ScrollTo(edit, state, state.firstLine + static_cast<int>(lParam));
      return IsMultiLine(edit);
    case EM_SCROLL:
      // The lines moved go into the low word, so one line up is 0xFFFF there, and the high word is
      // TRUE.
      return MAKELRESULT(static_cast<WORD>(ScrollRequest(edit, state, wParam)), TRUE);
    case WM_VSCROLL:
      ScrollRequest(edit, state, wParam);
      return 0;
    case EM_SETLIMITTEXT:
      state.limit = wParam;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state.limit ? state.limit : kDefaultLimit);
    case WM_COPY:
      Copy(edit, state);
      return 0;
    case WM_KEYDOWN:
      KeyDown(edit, state, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      ButtonDown(edit, state, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      Drag(edit, state, lParam);
      return 0;
    case WM_LBUTTONUP:
      EndDrag(state);
      // The capture is released only if this control holds it.
      if (GetCapture() == edit) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      EndDrag(state);
      return 0;
    case WM_MOUSEWHEEL:
      // A wheel step of 120 scrolls three lines, up when positive. Multiplying first keeps finer
      // steps: 40 gives 120 / 120, one line, though 30 rounds to none.
      ScrollTo(edit, state, state.firstLine - 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      // The focus decides whether the selection is highlighted and the enabled state decides the
      // background, so each change needs a repaint.
      InvalidateRect(edit, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      Paint(edit, state);
      return 0;
  }
  return DefWindowProcA(edit, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithState<EditState>(window, message, wParam, lParam, Handle);
}

}  // namespace user
