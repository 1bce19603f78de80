// Value helpers on points and integer rectangles shared by the route code, the
// receive code and the drawings. Integer rectangles exclude their right and
// bottom edges.
#pragma once

#include <Sys_CNRect.h>
#include <Sys_CNVec.h>
#include <win32.h>

// Both coordinates exactly equal.
inline bool IsSamePos2D(const qvk::CNVec2& a, const qvk::CNVec2& b) {
  return a.x == b.x && a.y == b.y;
}
inline bool IntPointEqual(POINT a, POINT b) {
  return a.x == b.x && a.y == b.y;
}
inline bool IntPointNotEqual(POINT a, POINT b) {
  return !IntPointEqual(a, b);
}
// {x, y, x + w, y + h}.
inline qvk::CNRect MakeRectFromPosSize(POINT pos, SIZE size) {
  return {pos.x, pos.y, pos.x + size.cx, pos.y + size.cy};
}
// left <= x < right and top <= y < bottom.
inline bool IntRectContainsPoint(const RECT& rc, LONG x, LONG y) {
  return rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
}
