// Stock objects: fixed fonts and brushes that are never freed.
#include "Brushes.h"
#include "Fonts.h"

HGDIOBJ GetStockObject(int index) {
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return gdi::StockFont();
  return gdi::StockBrush(index);
}
