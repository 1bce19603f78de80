/*
 * Holds a copy of everything needed to paint a dragged icon and paints it on request. Setup stores
 * the values, SetPosition then moves the picture alone, and Draw works out the rectangle afresh
 * from both points.
 */
#include "CGWDragIconImage.h"

#include "CGWIconPainter.h"
#include "CGWRenderSet.h"

void CGWDragIconImage::Setup(const POINT* pos, const POINT* offset, uint32_t iconSet, uint32_t iconId,
                             uint32_t overlayId, const SIZE* size, int count, uint32_t color,
                             uint32_t backColor) {
  m_ptPos = *pos;
  m_ptOffset = *offset;
  m_dwIconSet = iconSet;
  m_dwIconId = iconId;
  m_dwOverlayId = overlayId;
  m_szIcon = *size;
  m_nCount = count;
  m_dwColor = color;
  m_dwBackColor = backColor;
}

int CGWDragIconImage::Draw(CGWDrawContext* ctx) {
  // Icon set 0 or icon 0 means there is nothing to draw.
  if (ctx == nullptr || m_dwIconSet == 0 || m_dwIconId == 0 || !CGWIconPainter::HasIconSet(m_dwIconSet))
    return 0;
  // Mouse at (100, 50), offset (-16, -16) and a 32 by 32 icon give {84, 34, 116, 66}.
  const RECT rc{m_ptPos.x + m_ptOffset.x, m_ptPos.y + m_ptOffset.y, m_ptPos.x + m_ptOffset.x + m_szIcon.cx,
                m_ptPos.y + m_ptOffset.y + m_szIcon.cy};
  if ((m_dwBackColor >> 24) != 0) CGWRenderSet::FillRect(ctx, &rc, m_dwBackColor);
  CGWIconPainter::DrawIcons(ctx, m_dwIconSet, m_dwIconId, m_dwOverlayId, rc, m_dwColor);
  return 1;
}
