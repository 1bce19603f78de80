// Stock and system colour brushes: fixed objects that are never freed.
#include "Brushes.h"

#include <iterator>

namespace {

// A brush handle is the address of an entry in one of the two tables below, so there is nothing to
// allocate or free.
struct Brush {
  COLORREF colour;
  bool hollow;
};

// The position is the stock object index, from WHITE_BRUSH at 0 to the hollow NULL_BRUSH at 5, so
// the order must not change.
const Brush g_stockBrushes[] = {
    {RGB(255, 255, 255), false}, {RGB(192, 192, 192), false}, {RGB(128, 128, 128), false},
    {RGB(64, 64, 64), false},    {RGB(0, 0, 0), false},       {RGB(0, 0, 0), true},
};

// The plain style's colours, by system colour index.
const Brush g_systemBrushes[] = {
    {RGB(200, 200, 200), false},  // COLOR_SCROLLBAR
    {RGB(0, 0, 0), false},        // COLOR_BACKGROUND
    {RGB(153, 180, 209), false},  // COLOR_ACTIVECAPTION
    {RGB(191, 205, 219), false},  // COLOR_INACTIVECAPTION
    {RGB(240, 240, 240), false},  // COLOR_MENU
    {RGB(255, 255, 255), false},  // COLOR_WINDOW
    {RGB(100, 100, 100), false},  // COLOR_WINDOWFRAME
    {RGB(0, 0, 0), false},        // COLOR_MENUTEXT
    {RGB(0, 0, 0), false},        // COLOR_WINDOWTEXT
    {RGB(0, 0, 0), false},        // COLOR_CAPTIONTEXT
    {RGB(180, 180, 180), false},  // COLOR_ACTIVEBORDER
    {RGB(244, 247, 252), false},  // COLOR_INACTIVEBORDER
    {RGB(171, 171, 171), false},  // COLOR_APPWORKSPACE
    {RGB(0, 120, 215), false},    // COLOR_HIGHLIGHT
    {RGB(255, 255, 255), false},  // COLOR_HIGHLIGHTTEXT
    {RGB(240, 240, 240), false},  // COLOR_BTNFACE
    {RGB(160, 160, 160), false},  // COLOR_BTNSHADOW
    {RGB(109, 109, 109), false},  // COLOR_GRAYTEXT
    {RGB(0, 0, 0), false},        // COLOR_BTNTEXT
    {RGB(0, 0, 0), false},        // COLOR_INACTIVECAPTIONTEXT
    {RGB(255, 255, 255), false},  // COLOR_BTNHIGHLIGHT
    {RGB(105, 105, 105), false},  // COLOR_3DDKSHADOW
    {RGB(227, 227, 227), false},  // COLOR_3DLIGHT
    {RGB(0, 0, 0), false},        // COLOR_INFOTEXT
    {RGB(255, 255, 225), false},  // COLOR_INFOBK
};
// Follows the table's length, 25 entries, and sets the upper limit for both the index checks and
// the index-plus-one form in BrushColour.
constexpr int kSystemColours = static_cast<int>(std::size(g_systemBrushes));

// Compares addresses only and never reads through the handle, so a handle of another kind gives
// null instead of a bad read.
template <size_t N>
const Brush* Within(const Brush (&table)[N], HBRUSH handle) {
  const auto* brush = reinterpret_cast<const Brush*>(handle);
  return brush >= table && brush < table + N ? brush : nullptr;
}

}  // namespace

namespace gdi {

// The const_cast only serves the handle type; nothing here writes to the table.
HGDIOBJ StockBrush(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(g_stockBrushes))) return nullptr;
  return const_cast<Brush*>(&g_stockBrushes[index]);
}

bool BrushColour(HBRUSH brush, COLORREF& colour) {
  const auto value = reinterpret_cast<UINT_PTR>(brush);
  const Brush* found = nullptr;
  // Small integers are tested first because they are not addresses. COLOR_WINDOW is 5 and arrives
  // as 6, which picks entry 5, white. A null brush is 0, so it misses this range and both tables.
  if (value >= 1 && value <= static_cast<UINT_PTR>(kSystemColours)) {
    found = &g_systemBrushes[value - 1];
  } else if (const Brush* stock = Within(g_stockBrushes, brush)) {
    found = stock;
  } else {
    found = Within(g_systemBrushes, brush);
  }
  // On false the caller's colour is left as it was.
  if (found == nullptr || found->hollow) return false;
  colour = found->colour;
  return true;
}

}  // namespace gdi

// An index out of range gives 0, which is also the value of black, so the result alone does not
// show whether the index was valid.
DWORD GetSysColor(int index) {
  return index >= 0 && index < kSystemColours ? g_systemBrushes[index].colour : 0;
}

// Repeated calls for one index return the same handle, shared by all callers.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kSystemColours) return nullptr;
  return reinterpret_cast<HBRUSH>(const_cast<Brush*>(&g_systemBrushes[index]));
}
