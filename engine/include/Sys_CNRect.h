// Integer rectangle {left, top, right, bottom} with right and bottom
// exclusive, usable wherever the platform takes a RECT.
#pragma once

#include <win32.h>

namespace qvk {

class CNRect : public RECT {
 public:
  CNRect() : RECT{0, 0, 0, 0} {}
  CNRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
  CNRect(const RECT& rc) : RECT(rc) {}  // NOLINT: a RECT is a rectangle

  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }

  // Empty when left >= right or top >= bottom.
  bool IsRectEmpty() const { return left >= right || top >= bottom; }
  // Swaps the edges that are in the wrong order.
  void NormalizeRect();
  // this = r1 and r2 overlapped; touching rectangles give false and a
  // degenerate rectangle, apart ones false and {0, 0, 0, 0}.
  bool IntersectRect(const RECT* r1, const RECT* r2);
  // this = the bounding rectangle of the non-empty ones; true when not empty.
  bool UnionRect(const RECT* r1, const RECT* r2);
  // Moves the rectangle, keeping its size, inside bounds; one larger than the
  // bounds ends on their right or bottom edge.
  void ClampInside(const RECT* bounds);
  // True when a corner of rc lies in this rectangle; both must be non-empty.
  bool IsOverlap(const RECT* rc) const;
};

}  // namespace qvk
