#include "Sys_CNRect.h"

#include "Sys_CustomAssert.h"

#include <algorithm>
#include <utility>

namespace qvk {

namespace {
bool IsEmpty(const RECT& rc) {
  return rc.left >= rc.right || rc.top >= rc.bottom;
}

// Moves [lo, hi) inside [minEdge, maxEdge): first onto the low edge, then onto
// the high one, so a span larger than the range ends on the high edge.
void ClampSpan(LONG& lo, LONG& hi, LONG minEdge, LONG maxEdge) {
  if (lo < minEdge) {
    hi += minEdge - lo;
    lo = minEdge;
  }
  if (hi > maxEdge) {
    lo -= hi - maxEdge;
    hi = maxEdge;
  }
}

// True when the edge a (start) or b (end) of one span lies in [lo, hi).
bool SpanHasCorner(LONG a, LONG b, LONG lo, LONG hi) {
  return (a >= lo && a < hi) || (b > lo && b < hi);
}
}  // namespace

void CNRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

bool CNRect::IntersectRect(const RECT* r1, const RECT* r2) {
  const RECT& a = *r1;
  const RECT& b = *r2;
  if (IsEmpty(a) || IsEmpty(b) || a.top > b.bottom || a.bottom < b.top || a.left > b.right ||
      a.right < b.left) {
    SetRectEmpty();
    return false;
  }
  SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom));
  return !IsRectEmpty();
}

bool CNRect::UnionRect(const RECT* r1, const RECT* r2) {
  const bool empty1 = IsEmpty(*r1);
  const bool empty2 = IsEmpty(*r2);
  if (empty1 && empty2) {
    SetRectEmpty();
    return false;
  }
  if (empty1 || empty2) {
    *static_cast<RECT*>(this) = empty1 ? *r2 : *r1;
  } else {
    SetRect(std::min(r1->left, r2->left), std::min(r1->top, r2->top), std::max(r1->right, r2->right),
            std::max(r1->bottom, r2->bottom));
  }
  return !IsRectEmpty();
}

void CNRect::ClampInside(const RECT* bounds) {
  ClampSpan(left, right, bounds->left, bounds->right);
  ClampSpan(top, bottom, bounds->top, bounds->bottom);
}

bool CNRect::IsOverlap(const RECT* rc) const {
  NASSERT(!IsRectEmpty());
  NASSERT(!IsEmpty(*rc));
  return SpanHasCorner(rc->left, rc->right, left, right) && SpanHasCorner(rc->top, rc->bottom, top, bottom);
}

}  // namespace qvk
