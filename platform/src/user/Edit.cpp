// The edit control: text with a selection that scrolls by lines and copies
// to the clipboard. Lines end with CR LF.
#include "Controls.h"

#include <algorithm>

namespace user {
namespace {

struct EditState {
  size_t selStart = 0;
  size_t selEnd = 0;
  int firstLine = 0;
  size_t limit = 0;  // 0: the default
};

// The typing limit before EM_SETLIMITTEXT.
constexpr size_t kDefaultLimit = 32767;

int LineCount(const std::string& text) {
  int lines = 1;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

int VisibleLines(HWND edit) {
  RECT rect;
  GetClientRect(edit, &rect);
  int lines = (rect.bottom - rect.top) / std::max(1, MetricsOf(edit).fontHeight);
  return std::max(1, lines);
}

bool IsMultiLine(HWND edit) {
  return (GetWindowLongA(edit, GWL_STYLE) & ES_MULTILINE) != 0;
}

// Scrolls to the line, kept between the first and the last full page; the
// lines moved (negative: up).
int ScrollTo(HWND edit, EditState& state, int line) {
  int last = std::max(0, LineCount(TextOf(edit)) - VisibleLines(edit));
  int target = IsMultiLine(edit) ? std::clamp(line, 0, last) : 0;
  int moved = target - state.firstLine;
  if (moved != 0) InvalidateRect(edit, nullptr, TRUE);
  state.firstLine = target;
  return moved;
}

int ScrollRequest(HWND edit, EditState& state, WPARAM request) {
  int page = VisibleLines(edit);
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
      return ScrollTo(edit, state, LineCount(TextOf(edit)));
  }
  return 0;
}

// -1 as the start removes the selection; -1 as the end means the end of the text.
void Select(HWND edit, EditState& state, WPARAM start, LPARAM end) {
  std::string text = TextOf(edit);
  auto position = [&](INT_PTR value) {
    size_t at = value < 0 ? text.size() : std::min(static_cast<size_t>(value), text.size());
    return CharacterBoundary(text, at);
  };
  if (static_cast<INT_PTR>(start) == -1) {
    state.selStart = state.selEnd;
  } else {
    state.selStart = position(static_cast<INT_PTR>(start));
    state.selEnd = position(static_cast<INT_PTR>(end));
    if (state.selStart > state.selEnd) std::swap(state.selStart, state.selEnd);
  }
  InvalidateRect(edit, nullptr, TRUE);
}

LRESULT GetSelection(const EditState& state, WPARAM wParam, LPARAM lParam) {
  if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(state.selStart);
  if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(state.selEnd);
  bool fits = state.selStart <= 0xFFFF && state.selEnd <= 0xFFFF;
  return fits ? MAKELRESULT(state.selStart, state.selEnd) : -1;
}

void Copy(HWND edit, const EditState& state) {
  if (state.selEnd <= state.selStart) return;
  CopyToClipboard(edit, TextOf(edit).substr(state.selStart, state.selEnd - state.selStart));
}

bool ControlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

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

LRESULT Handle(HWND edit, EditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      DefWindowProcA(edit, message, wParam, lParam);
      state.selStart = state.selEnd = 0;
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
      SetFocus(edit);
      return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(edit, state, state.firstLine - 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(edit, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcA(edit, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithState<EditState>(window, message, wParam, lParam, Handle);
}

}  // namespace user
