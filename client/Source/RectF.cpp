/*
 * Tests, normalises, joins and intersects rectangles kept as a corner and a size. The union
 * accepts negative sizes, while the intersection takes left + width as the right edge and so
 * expects normalised input.
 */
#include "RectF.h"

#include <algorithm>

bool FloatRectIsEmpty(const t_RectF& rect) {
  // A 5 by 0 rectangle is not empty and still counts in a union.
  return rect.width == 0.0f && rect.height == 0.0f;
}

void FloatRectNormalize(t_RectF* pRect) {
  if (pRect->width < 0.0f) {
    // The edge moves while the width is still negative: left 10, width -4 becomes left 6, width 4.
    pRect->left += pRect->width;
    pRect->width = -pRect->width;
  }
  if (pRect->height < 0.0f) {
    pRect->top += pRect->height;
    pRect->height = -pRect->height;
  }
}

void FloatRectUnion(const t_RectF& a, const t_RectF& b, t_RectF* pResult) {
  const bool emptyA = FloatRectIsEmpty(a), emptyB = FloatRectIsEmpty(b);
  if (emptyA || emptyB) {
    *pResult = emptyA && emptyB ? t_RectF{} : emptyA ? b : a;
    return;
  }
  const float left = std::min({a.left, a.left + a.width, b.left, b.left + b.width});
  const float right = std::max({a.left, a.left + a.width, b.left, b.left + b.width});
  const float top = std::min({a.top, a.top + a.height, b.top, b.top + b.height});
  const float bottom = std::max({a.top, a.top + a.height, b.top, b.top + b.height});
  *pResult = {left, top, right - left, bottom - top};
}

// pResult must not be a or b, because it is cleared before they are read.
bool FloatRectIntersect(const t_RectF& a, const t_RectF& b, t_RectF* pResult) {
  *pResult = {};
  if (FloatRectIsEmpty(a) || FloatRectIsEmpty(b)) return false;
  // Strict comparisons: spans 0 to 10 and 10 to 20 only touch, which gives false.
  if (!(a.left < b.left + b.width && a.left + a.width > b.left && a.top < b.top + b.height &&
        a.top + a.height > b.top))
    return false;
  const float left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  *pResult = {left, top, std::min(a.left + a.width, b.left + b.width) - left,
              std::min(a.top + a.height, b.top + b.height) - top};
  return true;
}
