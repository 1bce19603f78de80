// The combo box of the drop-down list kind. The template's height is the
// height with the list open; closed, the box is one row high. The open list
// is drawn below the box, which grows over it and takes the clicks there.
#include "ControlPaint.h"
#include "Controls.h"
#include "ScrollBar.h"
#include "UserState.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace user {
namespace {

// Runs the drop-down list: Handle receives the messages with the window's ComboState, which holds
// the items, the selection and whether the list is open. Drop opens and closes the list by
// changing the window's own height, and Choose keeps the window text equal to the selected item.
// Mouse and keyboard go through ChooseByUser, which notifies the parent; selection by message
// calls Choose directly and stays silent. CB_ERR serves as "no row" throughout.
struct Item {
  std::string text;
  LPARAM data = 0;
};

struct ComboState {
  std::vector<Item> items;
  int selected = CB_ERR;
  bool dropped = false;
  int openHeight = 0;
  int hot = CB_ERR;  // the row under the pointer while the list is open
};

int RowHeight(HWND combo) {
  return MetricsOf(combo).fontHeight + 2;
}

int ClosedHeight(HWND combo) {
  // The 6 pixels are what PaintBox takes off: an edge of 2 and a margin of 1, above and below.
  // With a font height of 14 a row is 16 and the closed box 22, which leaves the field exactly one
  // row.
  return RowHeight(combo) + 6;
}

void SetHeight(HWND combo, int height) {
  Window* window = Find(combo);
  if (window == nullptr) return;
  window->rect.bottom = window->rect.top + height;
  InvalidateRect(combo, nullptr, TRUE);
}

bool ValidIndex(const ComboState& state, WPARAM index) {
  // The index is unsigned, so -1 becomes a huge number and fails as well.
  return index < state.items.size();
}

// The shown text follows the selection.
void Choose(HWND combo, ComboState& state, int index) {
  state.selected = index;
  // Goes straight to the default procedure, because Handle refuses WM_SETTEXT from outside.
  DefWindowProcA(
      combo, WM_SETTEXT, 0,
      reinterpret_cast<LPARAM>(index == CB_ERR ? "" : state.items[static_cast<size_t>(index)].text.c_str()));
  InvalidateRect(combo, nullptr, TRUE);
}

void Drop(HWND combo, ComboState& state, bool open) {
  if (state.dropped == open) return;
  // Sent before the rows are counted, so a parent that fills the list in its handler gets the
  // right height.
  if (open) NotifyParent(combo, CBN_DROPDOWN);
  state.dropped = open;
  // An empty list still opens one row high.
  int rows = static_cast<int>(std::max<size_t>(state.items.size(), 1));
  // As high as the rows need, up to the room the template left, but at least one row. With
  // openHeight 100, rows of 16 and a closed box of 22 there is room for 78: 3 items take 48, 10
  // items are cut at 78.
  int listHeight =
      std::min(rows * RowHeight(combo), std::max(state.openHeight - ClosedHeight(combo), RowHeight(combo)));
  SetHeight(combo, ClosedHeight(combo) + (open ? listHeight : 0));
  // The highlight starts on the selected row until the pointer moves to another.
  state.hot = open ? state.selected : CB_ERR;
  if (open) {
    // Over its siblings while open, so the clicks on the list reach it.
    if (Window* parent = Find(GetParent(combo))) {
      auto& siblings = parent->children;
      auto at = std::find(siblings.begin(), siblings.end(), combo);
      // Moves the combo to the front and keeps the order of the rest: A, B, C with C opened
      // becomes C, A, B.
      if (at != siblings.end()) std::rotate(siblings.begin(), at, at + 1);
    }
  } else {
    // What the list covered shows again.
    InvalidateRect(GetParent(combo), nullptr, TRUE);
    NotifyParent(combo, CBN_CLOSEUP);
  }
}

void ChooseByUser(HWND combo, ComboState& state, int index) {
  // Nothing happens, and no notice is sent, for the row already selected or one out of range;
  // arrow keys at either end of the list stop here.
  if (index == state.selected || index < 0 || index >= static_cast<int>(state.items.size())) return;
  Choose(combo, state, index);
  NotifyParent(combo, CBN_SELCHANGE);
}

// The row of the open list under a client point, or CB_ERR.
int RowAt(HWND combo, const ComboState& state, LPARAM lParam) {
  const int y = GET_Y_LPARAM(lParam) - ClosedHeight(combo);
  // The sign is tested before dividing, since -5 / 16 is 0 and would name the first row. With a
  // closed box of 22 and rows of 16, a click at y 45 gives 23 / 16, row 1.
  const int row = y >= 0 ? y / RowHeight(combo) : CB_ERR;
  return row >= 0 && row < static_cast<int>(state.items.size()) ? row : CB_ERR;
}

void Click(HWND combo, ComboState& state, LPARAM lParam) {
  SetFocus(combo);
  if (!state.dropped) {
    Drop(combo, state, true);
    return;
  }
  // A click outside the rows, on the box itself for instance, changes nothing and just closes the
  // list.
  ChooseByUser(combo, state, RowAt(combo, state, lParam));
  Drop(combo, state, false);
}

LRESULT Insert(ComboState& state, WPARAM index, LPARAM text, bool sorted) {
  const char* value = text ? reinterpret_cast<const char*>(text) : "";
  // A negative index means the end of the list; sorting overrides either.
  size_t at = static_cast<INT_PTR>(index) < 0 ? state.items.size() : index;
  if (sorted) {
    // Finds the place after entries that compare equal regardless of case: "pear" goes behind an
    // existing "Pear".
    at = 0;
    while (at < state.items.size() && strcasecmp(state.items[at].text.c_str(), value) <= 0) ++at;
  }
  // An index equal to the count appends; a larger one is refused.
  if (at > state.items.size()) return CB_ERR;
  state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), Item{value, 0});
  // The selection stays with its item: with row 2 selected, inserting at 1 makes it 3. No
  // selection, being -1, is left alone.
  if (state.selected >= static_cast<int>(at)) ++state.selected;
  return static_cast<LRESULT>(at);
}

LRESULT Delete(HWND combo, ComboState& state, WPARAM index) {
  if (!ValidIndex(state, index)) return CB_ERR;
  state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(index));
  int at = static_cast<int>(index);
  // Losing the selected item also clears the shown text. The selection is then -1, so the next
  // line does not move it.
  if (state.selected == at) Choose(combo, state, CB_ERR);
  if (state.selected > at) --state.selected;
  return static_cast<LRESULT>(state.items.size());
}

LRESULT CopyText(const ComboState& state, WPARAM index, LPARAM buffer) {
  if (!ValidIndex(state, index) || buffer == 0) return CB_ERR;
  const std::string& text = state.items[index].text;
  // No size comes with the message: the buffer must hold the text and its terminator, one byte
  // more than CB_GETLBTEXTLEN reports.
  std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

void KeyDown(HWND combo, ComboState& state, WPARAM key) {
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (key == VK_F4 || (alt && (key == VK_UP || key == VK_DOWN))) {
    Drop(combo, state, !state.dropped);
  } else if (key == VK_UP || key == VK_DOWN) {
    // With nothing selected, Up and Down both try the first item.
    int next = state.selected == CB_ERR ? 0 : state.selected + (key == VK_DOWN ? 1 : -1);
    ChooseByUser(combo, state, next);
  } else if ((key == VK_RETURN || key == VK_ESCAPE) && state.dropped) {
    // Both keys merely close the list; Escape does not bring back an earlier selection.
    Drop(combo, state, false);
  }
}

void Hover(HWND combo, ComboState& state, LPARAM lParam) {
  const int row = state.dropped ? RowAt(combo, state, lParam) : CB_ERR;
  // Off the rows the last highlight stays, and moves within one row cause no repaint.
  if (row == CB_ERR || row == state.hot) return;
  state.hot = row;
  InvalidateRect(combo, nullptr, FALSE);
}

// The closed box: the chosen item (highlighted while focused) and the button that opens the list.
void PaintBox(HWND combo, const ComboState& state, HDC dc, RECT box) {
  FillSystem(dc, box, IsWindowEnabled(combo) ? COLOR_WINDOW : COLOR_BTNFACE);
  DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // Leaves a scroll bar's width on the right for the button; the maximum keeps the right side from
  // running far past the left in a very narrow box.
  const RECT field{box.left + 1, box.top + 1, std::max(box.left, box.right - ScrollBar::kWidth) - 1,
                   box.bottom - 1};
  RECT button{field.right + 1, box.top, box.right, box.bottom};
  FillSystem(dc, button, COLOR_BTNFACE);
  DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_ADJUST);
  DrawArrow(dc, button, true, TextColourOf(combo));
  // While the list is open the highlight belongs to the row in it, not to the box.
  const bool focused = GetFocus() == combo && !state.dropped;
  if (focused) FillSystem(dc, field, COLOR_HIGHLIGHT);
  const COLORREF ink = focused ? GetSysColor(COLOR_HIGHLIGHTTEXT) : TextColourOf(combo);
  DrawLabel(dc, TextOf(combo), Inset(field, 2, 0), kLabelLeft | kLabelMiddle, ink);
  if (focused) DrawFocusRect(dc, &field);
}

void PaintList(HWND combo, const ComboState& state, HDC dc, const RECT& list) {
  FillSystem(dc, list, COLOR_WINDOW);
  FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
  for (size_t row = 0; row < state.items.size(); ++row) {
    const LONG top = list.top + static_cast<LONG>(row) * RowHeight(combo);
    // Rows that would start on or below the bottom border are not drawn; there is no scrolling.
    if (top >= list.bottom - 1) break;
    // Trimmed to stay inside the border: the first row gives up its top pixel, and a row that is
    // only partly visible ends above the bottom line.
    const RECT cell{list.left + 1, std::max(top, list.top + 1), list.right - 1,
                    std::min(top + RowHeight(combo), list.bottom - 1)};
    const bool hot = static_cast<int>(row) == state.hot;
    if (hot) FillSystem(dc, cell, COLOR_HIGHLIGHT);
    DrawLabel(dc, state.items[row].text, Inset(cell, 2, 0), kLabelLeft | kLabelMiddle,
              GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

void Paint(HWND combo, const ComboState& state) {
  PaintControl(combo, [&](HDC dc) {
    RECT client;
    GetClientRect(combo, &client);
    // The box keeps its closed height even while the window is taller, and the list gets the rest.
    PaintBox(combo, state, dc, RECT{client.left, client.top, client.right, ClosedHeight(combo)});
    if (state.dropped)
      PaintList(combo, state, dc, RECT{client.left, ClosedHeight(combo), client.right, client.bottom});
  });
}

LRESULT Handle(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The height asked for at creation is the open one; it is saved before the box shrinks to
      // one row.
      state.openHeight = reinterpret_cast<const CREATESTRUCTA*>(lParam)->cy;
      SetHeight(combo, ClosedHeight(combo));
      return 0;
    case CB_ADDSTRING:
      // -1 asks for the end of the list, unless CBS_SORT finds the place.
      return Insert(state, static_cast<WPARAM>(-1), lParam,
                    (GetWindowLongA(combo, GWL_STYLE) & CBS_SORT) != 0);
    case CB_INSERTSTRING:
      return Insert(state, wParam, lParam, false);
    case CB_DELETESTRING:
      return Delete(combo, state, wParam);
    case CB_RESETCONTENT:
      // The items go first; Choose with CB_ERR then clears the text without reading any of them.
      state.items.clear();
      Choose(combo, state, CB_ERR);
      return 0;
    case CB_GETCOUNT:
      return static_cast<LRESULT>(state.items.size());
    case CB_GETCURSEL:
      return state.selected;
    case CB_SETCURSEL:
      // An index out of range, -1 included, clears the selection.
      Choose(combo, state, ValidIndex(state, wParam) ? static_cast<int>(wParam) : CB_ERR);
      return state.selected == CB_ERR ? CB_ERR : state.selected;
    case CB_GETLBTEXT:
      return CopyText(state, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ValidIndex(state, wParam) ? static_cast<LRESULT>(state.items[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return ValidIndex(state, wParam) ? state.items[wParam].data : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidIndex(state, wParam)) return CB_ERR;
      state.items[wParam].data = lParam;
      return TRUE;
    case CB_SHOWDROPDOWN:
      Drop(combo, state, wParam != 0);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped;
    case WM_SETTEXT:
      return CB_ERR;  // the shown text is always the selected item's
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Click(combo, state, lParam);
      return 0;
    case WM_MOUSEMOVE:
      Hover(combo, state, lParam);
      return 0;
    case WM_KEYDOWN:
      KeyDown(combo, state, wParam);
      return 0;
    case WM_PAINT:
      Paint(combo, state);
      return 0;
    case WM_KILLFOCUS:
      Drop(combo, state, false);
      InvalidateRect(combo, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_ENABLE:
      InvalidateRect(combo, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // While open it asks for every key message, so that a dialog leaves Return and Escape to
      // KeyDown.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (state.dropped ? DLGC_WANTMESSAGE : 0);
  }
  return DefWindowProcA(combo, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithState<ComboState>(window, message, wParam, lParam, Handle);
}

}  // namespace user
