// Whether a rectangle holds a point: left and top inclusive, right and bottom exclusive.
#pragma once

#include <win32.h>

inline bool GWPtInRect(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
