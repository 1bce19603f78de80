// The field view: which part of a field map is on screen and how field
// positions become screen positions and depths. A floor keeps one and builds
// it anew whenever the camera moves; the ground drawing reads it to choose the
// visible cells, place its quads and give them depths, so that sprites drawn
// with the same terms sort against the map's layers.
//
// The camera looks at the field from 30 degrees above the ground with an
// orthographic projection. The summary the sprite drawings read (t_FieldView)
// is filled as: scroll = the camera, origin = the camera's screen point,
// visible cells = the visible cell rectangle, depth slope kY, depth base kB
// and height-depth term kL.
#pragma once

#include "CFieldGridGeom.h"
#include "t_FieldView.h"

#include <Sys_CNVec.h>
#include <d3d9types.h>
#include <win32.h>

#include <cstdint>

class CFieldMap;

class CFieldView : public t_FieldView {
 public:
  // A new view is zeroed: its first build is never scaled.
  CFieldView() { m_fZoom = 0.0f; }

  // Sets every field for a map of W x H cells. Below a zoom of 1 (after a
  // first build) the view is in scaled mode: the counts and pixels grow by
  // 1 / zoom. Cell sizes that are not positive change nothing.
  void Build(int32_t nCellWidth, int32_t nCellHeight, int32_t nGridWidth, int32_t nGridHeight,
             const qvk::CNVec2& camera, float fZoom, const RECT& viewport, POINT centre, uint32_t dwDiffuse,
             uint32_t dwSpecular);
  // The depth of a layer value at a screen y: kB + (y - screen y) kY + layer kL + kA.
  double DepthAt(float fLayer, float fScreenY) const;

  RECT GetVisibleCells() const { return {m_nVisibleLeft, m_nVisibleTop, m_nVisibleRight, m_nVisibleBottom}; }

  CFieldGridGeom m_Geom;
  int32_t m_nViewLeft = 0;
  int32_t m_nViewTop = 0;
  int32_t m_nViewWidth = 0;
  int32_t m_nViewHeight = 0;
  float m_fCentreX = 0.0f;  // the camera's screen point inside the viewport
  float m_fCentreY = 0.0f;
  int32_t m_nVisibleColumns = 0;
  int32_t m_nVisibleRows = 0;
  int32_t m_nFirstColumn = 0;
  int32_t m_nFirstRow = 0;
  int32_t m_nRangeColumns = 0;
  int32_t m_nRangeRows = 0;
  int32_t m_nFirstColumn2 = 0;
  int32_t m_nFirstRow2 = 0;
  int32_t m_nRangeColumns2 = 0;
  int32_t m_nRangeRows2 = 0;
  int32_t m_nCameraColumn = 0;
  int32_t m_nCameraRow = 0;
  float m_fOriginX = 0.0f;  // the world position drawn at the viewport's top-left
  float m_fOriginY = 0.0f;
  RECT m_rcVisiblePixels{};  // world pixels
  RECT m_rcMapCells{};       // the visible cell rectangle clipped to the map
  uint32_t m_dwDiffuse = 0;
  uint32_t m_dwSpecular = 0;
  D3DMATRIX m_matProj{};
  D3DMATRIX m_matView{};
  D3DMATRIX m_matWorld{};
  D3DMATRIX m_matWorldView{};
  D3DMATRIX m_matInvWorldView{};
  float m_fDepthUp = 0.0f;       // depth per screen y along the up axis
  float m_fDepthTopBand = 0.0f;  // kA

 private:
  void BuildMatrices(float fZoom);
  void BuildDepthTerms(float fZoom, int32_t nCellHeight);
};

// Builds the caller's view for a built field map (nothing before the build).
void SetFieldView(CFieldView& view, const CFieldMap& map, qvk::CNVec2 camera, float fZoom,
                  const RECT& viewport, POINT centre, uint32_t dwDiffuse, uint32_t dwSpecular);
