#include "RectF.h"

#include <algorithm>

namespace {

bool IsEmpty(const t_RectF& r) {
  return r.width == 0.0f && r.height == 0.0f;
}

}  // namespace

void NormalizeRectF(t_RectF* pRect) {
  if (pRect->width < 0.0f) {
    pRect->left += pRect->width;
    pRect->width = -pRect->width;
  }
  if (pRect->height < 0.0f) {
    pRect->top += pRect->height;
    pRect->height = -pRect->height;
  }
}

void UnionRectF(t_RectF* pRect, const t_RectF& other) {
  if (IsEmpty(other)) return;
  if (IsEmpty(*pRect)) {
    *pRect = other;
    return;
  }
  const float right = std::max(pRect->left + pRect->width, other.left + other.width);
  const float bottom = std::max(pRect->top + pRect->height, other.top + other.height);
  pRect->left = std::min(pRect->left, other.left);
  pRect->top = std::min(pRect->top, other.top);
  pRect->width = right - pRect->left;
  pRect->height = bottom - pRect->top;
}
