/*
 * Turns a camera position, zoom and viewport into the cell ranges, world rectangles, matrices and
 * depth terms used for drawing a field. Build derives them in one pass: first the plain numbers,
 * then the matrices from the centre and view size, then the depth terms by sending probe points
 * through those matrices. DepthAt combines the finished terms, so it has meaning only after a
 * Build. SetFieldView feeds Build with the sizes of a built map.
 */
#include "CFieldView.h"

#include "CFieldMap.h"
#include "CFieldMapData.h"
#include "ViewMatrix.h"

#include <Sys_CNEtc.h>
#include <Sys_CNRect.h>

#include <cmath>

namespace {

// The camera: 5000 away, 30 degrees above the ground plane.
constexpr float kEyeDistance = 5000.0f;
constexpr float kEyeAngle = 0.5235988f;  // 30 degrees
constexpr float kNear = 0.1f;
// With the eye 5000 away, the point looked at lies about halfway between the near and far planes,
// which leaves equal room for depths on both sides.
constexpr float kFar = 10000.0f;
// Probes of the depth terms: a step toward the viewer and one up.
constexpr float kProbeToward = -2.0f;
constexpr float kProbeUp = 1.7320499f;
// The top band of tile layers lies 32 cell rows ahead.
constexpr float kTopBandRows = 32.0f;

// The projected z of a point: world-view as a coordinate, then the projection.
float ProjectedZ(const D3DMATRIX& worldView, const D3DMATRIX& proj, const qvk::CNVec3& p) {
  const qvk::CNVec3 v = TransformCoord(worldView, p);
  const float in[4] = {v.x, v.y, v.z, 1.0f};
  float out[4];
  Transform4(proj, in, out);
  // No division by w is needed, since an orthographic projection leaves it at 1.
  return out[2];
}

}  // namespace

void CFieldView::Build(int32_t nCellWidth, int32_t nCellHeight, int32_t nGridWidth, int32_t nGridHeight,
                       const qvk::CNVec2& camera, float fZoom, const RECT& viewport, POINT centre,
                       uint32_t dwDiffuse, uint32_t dwSpecular) {
  if (nCellWidth <= 0 || nCellHeight <= 0) return;
  m_Geom.Init(nCellWidth, nCellHeight, camera, fZoom, viewport, centre);
  // This reads the zoom of the previous build, so it must come before m_fZoom is overwritten
  // below.
  const bool scaled = fZoom < 1.0f && m_fZoom != 0.0f;
  const float k = 1.0f / fZoom;
  m_nViewLeft = viewport.left;
  m_nViewTop = viewport.top;
  m_nViewWidth = viewport.right - viewport.left;
  m_nViewHeight = viewport.bottom - viewport.top;
  m_fCentreX = static_cast<float>(centre.x);
  m_fCentreY = static_cast<float>(centre.y);
  m_nOriginX = viewport.left + centre.x;
  m_nOriginY = viewport.top + centre.y;
  m_fScrollX = camera.x;
  m_fScrollY = camera.y;
  m_nCellWidth = nCellWidth;
  m_nCellHeight = nCellHeight;
  m_fZoom = fZoom;

  // The extra cell covers a partly visible one: 800 pixels of 64-pixel cells give 864 / 64 = 13
  // columns, which become 26 when scaled at zoom 0.5.
  m_nVisibleColumns = (m_nViewWidth + nCellWidth) / nCellWidth;
  m_nVisibleRows = (m_nViewHeight + nCellHeight) / nCellHeight;
  if (scaled) {
    m_nVisibleColumns = TruncWorld(static_cast<float>(m_nVisibleColumns) * k);
    m_nVisibleRows = TruncWorld(static_cast<float>(m_nVisibleRows) * k);
  }
  m_nRangeColumns = m_nRangeColumns2 = 2 * m_nVisibleColumns;
  m_nRangeRows = m_nRangeRows2 = 2 * m_nVisibleRows;
  m_nCameraColumn = TruncWorld(camera.x) / nCellWidth;
  m_nCameraRow = TruncWorld(camera.y) / nCellHeight;
  // The range starts the visible count before the camera's cell and is twice that count long, so
  // it reaches equally far to both sides.
  m_nFirstColumn = m_nFirstColumn2 = m_nCameraColumn - m_nVisibleColumns;
  m_nFirstRow = m_nFirstRow2 = m_nCameraRow - m_nVisibleRows;

  const float scale = scaled ? k : 1.0f;
  // Zooming out moves the corner away from the camera: camera 1000 and centre 400 give 600 at
  // scale 1, but 200 when scaled at zoom 0.5.
  m_fOriginX = camera.x - m_fCentreX * scale;
  m_fOriginY = camera.y - m_fCentreY * scale;
  const int32_t originColumn = TruncWorld(m_fOriginX) / nCellWidth;
  const int32_t originRow = TruncWorld(m_fOriginY) / nCellHeight;
  // The margins differ per side. For an origin at 600 with 64-pixel cells and 13 visible columns,
  // the origin column is 9 and the rectangle runs from 8 to 25.
  m_nVisibleLeft = originColumn - 1;
  m_nVisibleTop = originRow - 2;
  m_nVisibleRight = originColumn + m_nVisibleColumns + 3;
  m_nVisibleBottom = originRow + m_nVisibleRows + 6;
  const qvk::CNRect cells = GetVisibleCells(), map(0, 0, nGridWidth, nGridHeight);
  qvk::CNRect bounds;
  bounds.IntersectRect(&cells, &map);
  m_rcMapCells = bounds;

  m_rcVisiblePixels.left = TruncWorld(camera.x - m_fCentreX * scale - 0.5f);
  m_rcVisiblePixels.top = TruncWorld(camera.y - m_fCentreY * scale - 0.5f);
  m_rcVisiblePixels.right =
      m_rcVisiblePixels.left + TruncWorld(static_cast<float>(m_nViewWidth) * scale + 1.0f);
  m_rcVisiblePixels.bottom =
      m_rcVisiblePixels.top + TruncWorld(static_cast<float>(m_nViewHeight) * scale + 1.0f);

  m_dwDiffuse = dwDiffuse;
  m_dwSpecular = dwSpecular;
  // The order matters: the depth terms are measured through the matrices built here.
  BuildMatrices(fZoom);
  BuildDepthTerms(fZoom, nCellHeight);
}

void CFieldView::BuildMatrices(float fZoom) {
  qvk::NMatIdentity(&m_matWorld);
  MatOrthoOffCenterLH(&m_matProj, -m_fCentreX, static_cast<float>(m_nViewWidth) - m_fCentreX, -m_fCentreY,
                      static_cast<float>(m_nViewHeight) - m_fCentreY, kNear, kFar);
  D3DMATRIX scaling, lookAt;
  qvk::NMatScaling(&scaling, fZoom, fZoom, 1.0f);
  const qvk::CNVec3 eye(0.0f, kEyeDistance * std::sin(kEyeAngle), -kEyeDistance * std::cos(kEyeAngle));
  MatLookAtLH(&lookAt, eye, qvk::CNVec3(), qvk::CNVec3(0.0f, 1.0f, 0.0f));
  qvk::NMatMultiply(&m_matView, &scaling, &lookAt);
  qvk::NMatMultiply(&m_matWorldView, &m_matWorld, &m_matView);
  qvk::NMatSetInverse(&m_matInvWorldView, &m_matWorldView);
}

void CFieldView::BuildDepthTerms(float fZoom, int32_t nCellHeight) {
  const float k = 1.0f / fZoom;
  const float z0 = ProjectedZ(m_matWorldView, m_matProj, qvk::CNVec3());
  const float z1 = ProjectedZ(m_matWorldView, m_matProj, qvk::CNVec3(0.0f, 0.0f, kProbeToward));
  const float z2 = ProjectedZ(m_matWorldView, m_matProj, qvk::CNVec3(0.0f, kProbeUp, 0.0f));
  const auto ch = static_cast<float>(nCellHeight);
  m_fDepthBase = z0;
  // At 30 degrees, 2 units along the ground are one unit of view height (2 x sin 30), so z1 - z0
  // is the depth of one unzoomed pixel row. Multiplying by 1 / zoom makes it the depth per screen
  // pixel.
  m_fDepthSlope = (z1 - z0) * k;
  m_fDepthUp = (z2 - z0) * k;
  // The zoom cancels the factor k inside the slope, so a layer is worth the same depth at any
  // zoom: that of one cell row down the screen.
  m_fHeightDepth = ch * m_fDepthSlope * fZoom;
  // This equals minus 32 layers of depth, so in DepthAt layer 32 at the camera's own screen row
  // comes out at m_fDepthBase.
  m_fDepthTopBand = -(ch * fZoom * kTopBandRows * m_fDepthSlope);
}

double CFieldView::DepthAt(float fLayer, float fScreenY) const {
  // Summed in double, because at zoom 1 a pixel row changes the depth by only about 0.00017.
  return static_cast<double>(m_fDepthBase) + (static_cast<double>(fScreenY) - m_nOriginY) * m_fDepthSlope +
         double{fLayer} * m_fHeightDepth + m_fDepthTopBand;
}

void SetFieldView(CFieldView& view, const CFieldMap& map, qvk::CNVec2 camera, float fZoom,
                  const RECT& viewport, POINT centre, uint32_t dwDiffuse, uint32_t dwSpecular) {
  const CFieldMapData* data = map.GetMapData();
  // The view keeps its former contents in this case.
  if (!data || !map.IsBuilt()) return;
  view.Build(data->GetCellWidth(), data->GetCellHeight(), data->GetGridWidth(), data->GetGridHeight(), camera,
             fZoom, viewport, centre, dwDiffuse, dwSpecular);
}
