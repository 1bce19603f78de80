// The field's grid geometry without map data: the cell shape with the camera,
// zoom and viewport of a view. The field view, the play-screen drawing and the
// actors make one from a floor's cell size, camera and zoom.
#pragma once

#include "CellShape.h"

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstdint>

class CFieldGridGeom {
 public:
  CFieldGridGeom() = default;

  // Stores the cell shape, the camera as given, the scale (and the cell
  // width scaled by it), the viewport {left, top, width, height} and the
  // screen centre as floats.
  void Init(int32_t nCellWidth, int32_t nCellHeight, const qvk::CNVec2& camera, float fScale,
            const RECT& viewport, POINT centre);

  // The cell rules on the record's own sizes; camera, centre and scale are
  // not applied.
  int32_t CornerCode(int32_t px, int32_t py) const { return m_Shape.CornerCode(px, py); }
  POINT WorldToLattice(const qvk::CNVec2& p) const { return m_Shape.WorldToLattice(p); }
  qvk::CNVec2 LatticeToWorld(POINT pt) const { return m_Shape.LatticeToWorld(pt); }

  float m_fScale = 0.0f;
  float m_fScaledCellWidth = 0.0f;
  float m_fScaledCellWidth2 = 0.0f;
  t_CellShape m_Shape;  // sizes, halves and slope
  qvk::CNVec2 m_Camera;
  qvk::CNVec2 m_Centre;
  int32_t m_nViewLeft = 0;
  int32_t m_nViewTop = 0;
  int32_t m_nViewWidth = 0;
  int32_t m_nViewHeight = 0;
};
