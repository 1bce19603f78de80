// Rectangles {left, top, right, bottom} placed by size.
#pragma once

#include <win32.h>

// A box of the size centred in the rectangle (signed halves, rounded toward
// zero: a box wider than the rectangle starts before its left edge).
void CenterRectInRect(RECT* pOut, const RECT& rect, int width, int height);
void SetRectXYWH(RECT* pRect, int x, int y, int width, int height);
