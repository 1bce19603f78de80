// Stock brushes: fixed objects that are never freed.
#include "Fonts.h"

#include <win32.h>

namespace {

struct StockBrush {
  COLORREF colour;
  bool hollow;
};

const StockBrush g_stockBrushes[] = {
    {0x00FFFFFF, false}, {0x00C0C0C0, false}, {0x00808080, false},
    {0x00404040, false}, {0x00000000, false}, {0x00000000, true},
};

}  // namespace

HGDIOBJ GetStockObject(int index) {
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return gdi::StockFont();
  if (index < 0 || index >= static_cast<int>(std::size(g_stockBrushes))) return nullptr;
  return const_cast<StockBrush*>(&g_stockBrushes[index]);
}
