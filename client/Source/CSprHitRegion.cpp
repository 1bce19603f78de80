#include "CSprHitRegion.h"

#include <Sys_CNEtc.h>

#include <algorithm>

t_RectF CSprHitRegion::GetBounds() const {
  if (m_dwShape != SPRHIT_SHAPE_QUAD) return m_Rect;
  float left = m_Quad[0].x, top = m_Quad[0].y, right = left, bottom = top;
  for (const qvk::CNVec2& p : m_Quad) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {left, top, right - left, bottom - top};
}

void CSprHitRegion::MakeRect() {
  if (m_dwShape == SPRHIT_SHAPE_NONE) return;
  m_Rect = GetBounds();
  // A rectangle collected under a mirror has a negative size: made
  // positive so that mirrored frames can be hit too.
  FloatRectNormalize(&m_Rect);
  m_dwShape = SPRHIT_SHAPE_RECT;
}

bool CSprHitRegion::Contains(float x, float y) const {
  if (m_dwShape == SPRHIT_SHAPE_RECT) return RectContains(m_Rect, x, y);
  if (m_dwShape != SPRHIT_SHAPE_QUAD) return false;
  // Edges 0 -> 2 -> 3 -> 1 -> 0 go round the quadrilateral.
  static constexpr int kOrder[] = {0, 2, 3, 1, 0};
  for (int i = 0; i < 4; ++i) {
    qvk::CNLine2 line;
    line.SetFromPoints(m_Quad[kOrder[i]], m_Quad[kOrder[i + 1]]);
    if (line.a * x + line.b * y + line.c > 0.0f) return false;
  }
  return true;
}
