// The field view: the visible cells and pixels of a camera, the projection of
// the camera looking down at 30 degrees (world to screen and back), and the
// depth terms the ground drawing and the sprites share.
#include <gtest/gtest.h>

#include <cmath>

#include "CFieldView.h"
#include "ViewMatrix.h"

#include <Sys_CNRect.h>

namespace {

constexpr RECT kViewport{0, 0, 800, 600};
constexpr POINT kCentre{400, 300};
const qvk::CNVec2 kCamera{1000.0f, 500.0f};
constexpr float kCos30 = 0.8660254f;
constexpr float kNear = 0.1f, kFar = 10000.0f;

CFieldView Built(float zoom, int builds = 1) {
  CFieldView view;
  for (int i = 0; i < builds; ++i)
    view.Build(64, 32, 20, 20, kCamera, zoom, kViewport, kCentre, 0xFF808080, 0x10);
  return view;
}

void ExpectRect(const RECT& rc, LONG left, LONG top, LONG right, LONG bottom, const char* what) {
  EXPECT_EQ(rc.left, left) << what;
  EXPECT_EQ(rc.top, top) << what;
  EXPECT_EQ(rc.right, right) << what;
  EXPECT_EQ(rc.bottom, bottom) << what;
}

TEST(FieldViewTest, VisibleCellsAndPixelsOfTheCamera) {
  const CFieldView view = Built(1.0f);
  EXPECT_EQ(view.m_nVisibleColumns, 13);
  EXPECT_EQ(view.m_nVisibleRows, 19);
  EXPECT_EQ(view.m_nCameraColumn, 15);
  EXPECT_EQ(view.m_nCameraRow, 15);
  EXPECT_EQ(view.m_nFirstColumn, 2);
  EXPECT_EQ(view.m_nFirstRow, -4);
  EXPECT_EQ(view.m_nRangeColumns, 26);
  EXPECT_EQ(view.m_nRangeRows, 38);
  EXPECT_EQ(view.m_nFirstColumn2, 2);
  EXPECT_EQ(view.m_nRangeRows2, 38);
  EXPECT_EQ(view.m_fOriginX, 600.0f);
  EXPECT_EQ(view.m_fOriginY, 200.0f);
  ExpectRect(view.m_rcVisiblePixels, 599, 199, 1400, 800, "visible pixels");
  ExpectRect(view.GetVisibleCells(), 8, 4, 25, 31, "visible cells");
  ExpectRect(view.m_rcMapCells, 8, 4, 20, 20, "inside the map");
  EXPECT_EQ(view.m_nOriginX, 400);
  EXPECT_EQ(view.m_nOriginY, 300);
  EXPECT_EQ(view.m_dwDiffuse, 0xFF808080u);
  EXPECT_EQ(view.m_Geom.m_fScale, 1.0f);

  // Above 1 the zoom leaves the counts and pixels as they are.
  const CFieldView zoomed = Built(1.5f);
  EXPECT_EQ(zoomed.m_nVisibleColumns, 13);
  ExpectRect(zoomed.m_rcVisiblePixels, 599, 199, 1400, 800, "zoom 1.5");

  // Below 1 a first build into a new view is not scaled; the next one is.
  EXPECT_EQ(Built(0.5f).m_nVisibleColumns, 13);
  const CFieldView scaled = Built(0.5f, 2);
  EXPECT_EQ(scaled.m_nVisibleColumns, 26);
  EXPECT_EQ(scaled.m_nVisibleRows, 38);
  EXPECT_EQ(scaled.m_nFirstColumn, -11);
  EXPECT_EQ(scaled.m_nRangeColumns, 52);
  EXPECT_EQ(scaled.m_fOriginX, 200.0f);
  EXPECT_EQ(scaled.m_fOriginY, -100.0f);
  ExpectRect(scaled.m_rcVisiblePixels, 199, -100, 1800, 1101, "scaled pixels");
  ExpectRect(scaled.GetVisibleCells(), 2, -5, 32, 41, "scaled cells");

  CFieldView away;
  away.Build(64, 32, 5, 5, kCamera, 1.0f, kViewport, kCentre, 0, 0);
  EXPECT_TRUE(qvk::CNRect(away.m_rcMapCells).IsRectEmpty()) << "a view beside the map";
}

// A world point (X, Y, 0) lands at screen (400 + zX, 300 - cos30 zY): the
// camera 5000 away looks at the origin from 30 degrees up, the view is scaled
// by the zoom in x and y, and the projection puts the origin at the screen
// centre. Screen corners and centre go there and back at two zooms.
TEST(FieldViewTest, WorldToScreenAndBackAtTheCornersAndCentre) {
  const POINT screens[] = {{0, 0}, {800, 0}, {0, 600}, {800, 600}, {400, 300}};
  for (float zoom : {1.0f, 2.0f}) {
    const CFieldView view = Built(zoom);
    for (const POINT& s : screens) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " screen " << s.x << "," << s.y);
      const float x = static_cast<float>(s.x - 400) / zoom,
                  y = static_cast<float>(300 - s.y) / (kCos30 * zoom);
      // Forward: world-view as a coordinate, the projection as a 4-vector, the viewport.
      const qvk::CNVec3 eye = TransformCoord(view.m_matWorldView, {x, y, 0.0f});
      const float in[4] = {eye.x, eye.y, eye.z, 1.0f};
      float clip[4];
      Transform4(view.m_matProj, in, clip);
      EXPECT_NEAR((clip[0] + 1.0f) * 400.0f, static_cast<float>(s.x), 1e-3f);
      EXPECT_NEAR((1.0f - clip[1]) * 300.0f, static_cast<float>(s.y), 1e-3f);
      const float depth = -0.5f * zoom * y + 5000.0f;  // distance along the view direction
      EXPECT_NEAR(clip[2], (depth - kNear) / (kFar - kNear), 1e-6f);
      // Back: the screen point and its depth into eye space, then the inverse world-view.
      const qvk::CNVec3 back = TransformCoord(
          view.m_matInvWorldView, {static_cast<float>(s.x) - 400.0f, 300.0f - static_cast<float>(s.y),
                                   clip[2] * (kFar - kNear) + kNear});
      EXPECT_NEAR(back.x, x, 1e-2f);
      EXPECT_NEAR(back.y, y, 1e-2f);
      EXPECT_NEAR(back.z, 0.0f, 1e-2f);
    }
    // The sprites' summary: field pixels relative to the camera, scaled by the zoom.
    EXPECT_EQ(view.ScreenX(kCamera.x), 400.0f);
    EXPECT_EQ(view.ScreenY(kCamera.y), 300.0f);
    EXPECT_EQ(view.ScreenX(kCamera.x - 400.0f / zoom), 0.0f);
    EXPECT_EQ(view.ScreenY(kCamera.y + 300.0f / zoom), 600.0f);
  }
}

// The depth of a point 2 toward the viewer (kY per screen row), 1.732 up
// (the up term) and the layer steps of cells 32 high. The terms are
// differences of projected depths near 0.5 in single precision: they hold to
// about 1 part in 2,000.
void ExpectClose(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 5e-4) << what;
}

TEST(FieldViewTest, DepthTermsFollowTheProjection) {
  const float range = kFar - kNear;
  const float base = (5000.0f - kNear) / range;
  for (float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    const CFieldView view = Built(zoom);
    const double perRow = -2.0 * kCos30 / range / zoom;
    const double layerStep = 32.0 * perRow * zoom, topBand = -(32.0 * zoom * 32.0 * perRow);
    EXPECT_NEAR(view.m_fDepthBase, base, 1e-6f);
    ExpectClose(view.m_fDepthSlope, perRow, "per screen row");
    ExpectClose(view.m_fDepthUp, -0.5 * 1.7320499 / range, "up");
    ExpectClose(view.m_fHeightDepth, layerStep, "per layer");
    ExpectClose(view.m_fDepthTopBand, topBand, "top band");
    EXPECT_NEAR(view.DepthAt(-2.0f, 400.0f), base + 100.0 * perRow - 2.0 * layerStep + topBand, 1e-4);
  }
}

}  // namespace
