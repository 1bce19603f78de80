// What the filling functions need of brushes.
#pragma once

#include <win32.h>

namespace gdi {

// The stock brush of a stock object index, or null.
HGDIOBJ StockBrush(int index);
// The colour a brush paints with: a stock brush, a system colour brush, or a
// system colour index plus one (as class backgrounds give it); false for the
// hollow brush and for anything else.
bool BrushColour(HBRUSH brush, COLORREF& colour);

}  // namespace gdi
