// Integer rectangle helpers of the route code and the windows: rectangles
// {left, top, right, bottom} exclude their right and bottom edges.
#pragma once

#include "PointHelpers.h"

#include <win32.h>

// Empty when left >= right or top >= bottom.
inline bool IntRectIsEmpty(const RECT& rc) {
  return rc.left >= rc.right || rc.top >= rc.bottom;
}
// left <= x < right and top <= y < bottom.
inline bool IntRectContains(const RECT& rc, LONG x, LONG y) {
  return IntRectContainsPoint(rc, x, y);
}
inline void IntRectOffset(RECT& rc, LONG dx, LONG dy) {
  rc.left += dx;
  rc.right += dx;
  rc.top += dy;
  rc.bottom += dy;
}
inline void IntRectOffsetByPoint(RECT& rc, POINT pt) {
  IntRectOffset(rc, pt.x, pt.y);
}
