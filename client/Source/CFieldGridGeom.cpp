/*
 * Copies one view's cell size, camera, zoom and viewport into plain fields, with the viewport's
 * right and bottom edges turned into a width and a height.
 */
#include "CFieldGridGeom.h"

void CFieldGridGeom::Init(int32_t nCellWidth, int32_t nCellHeight, const qvk::CNVec2& camera, float fScale,
                          const RECT& viewport, POINT centre) {
  m_fScale = fScale;
  m_fScaledCellWidth = m_fScaledCellWidth2 = static_cast<float>(nCellWidth) * fScale;
  m_Shape.Set(nCellWidth, nCellHeight);
  m_Camera = camera;
  m_Centre = {static_cast<float>(centre.x), static_cast<float>(centre.y)};
  m_nViewLeft = viewport.left;
  m_nViewTop = viewport.top;
  m_nViewWidth = viewport.right - viewport.left;
  m_nViewHeight = viewport.bottom - viewport.top;
}
