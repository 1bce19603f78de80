/*
 * Paints two nested frames for a dragged tab, taking the sizes from the stored rectangles and the
 * place from the mouse point.
 */
#include "CGWDragTabImage.h"

#include "CGWRenderSet.h"

namespace {

constexpr uint32_t kLight = 0xFFFFFFFF, kFace = 0xFFD4D0C8, kShadow = 0xFF808080, kDark = 0xFF000000;
constexpr int kStripFrame = 2, kTabFrame = 5;

}  // namespace

int CGWDragTabImage::Draw(CGWDrawContext* ctx) {
  if (!m_bVisible || ctx == nullptr) return 0;
  const LONG x = m_ptPos.x, y = m_ptPos.y;
  const LONG sw = m_rcStrip.right - m_rcStrip.left, sh = m_rcStrip.bottom - m_rcStrip.top;
  const RECT strip{x, y, x + sw, y + sh};
  // The tab's left and right are offsets within the strip, and it stands on the strip's bottom
  // edge: at (10, 10), a strip 30 high and a tab from 40 to 100, 20 high, give {50, 20, 110, 40}.
  const RECT tab{x + m_rcTab.left, y + sh - (m_rcTab.bottom - m_rcTab.top), x + m_rcTab.right, y + sh};
  CGWRenderSet::DrawGradientFrame(ctx, &strip, kStripFrame, kLight, kFace, kShadow, kDark);
  CGWRenderSet::DrawGradientFrame(ctx, &tab, kTabFrame, kLight, kFace, kShadow, kDark);
  return 0;
}
