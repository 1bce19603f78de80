// The battle view and its projection record against values worked out by
// hand: a camera straight on at distance 570 over x = 400 sees the world
// origin 1.27064 pixels a unit wide, 108.26 pixels left of the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "Battle/CBtlView.h"

namespace {

// cot(22.5 degrees) / (4 / 3): the projection's x scale.
constexpr double kXScale = 2.41421356 / 1.33333334;

t_BtlCamPose StraightPose() {
  t_BtlCamPose pose;
  pose.fUpShift = 0.0f;
  pose.fPitch = 0.0f;
  return pose;
}

TEST(BtlView, EyeAndLookAtFollowPitchAndUpShift) {
  CBtlView view;
  t_BtlCamPose pose = StraightPose();
  view.SetAndApply(pose, true);
  EXPECT_FLOAT_EQ(view.m_vEye.x, 400.0f);
  EXPECT_NEAR(view.m_vEye.y, 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(view.m_vEye.z, -570.0f);
  pose.fUpShift = 60.0f;
  view.SetAndApply(pose, true);
  EXPECT_NEAR(view.m_vEye.y, 60.0f, 1e-4) << "straight on, the up shift lifts both points";
  EXPECT_NEAR(view.m_vAt.y, 60.0f, 1e-4);
  pose.fUpShift = 0.0f;
  pose.fPitch = 0.0872665f;
  view.SetAndApply(pose, true);
  EXPECT_NEAR(view.m_vEye.y, 570.0 * std::sin(0.0872665), 1e-3) << "5 degrees above";
  EXPECT_NEAR(view.m_vEye.z, -570.0 * std::cos(0.0872665), 1e-3);
  EXPECT_NEAR(view.m_vAt.y, 0.0f, 1e-4);
}

TEST(BtlView, ProjectionRecordOfAStraightCamera) {
  CBtlView view;
  view.SetAndApply(StraightPose(), true);
  t_BtlViewParam p;
  SetBtlViewParam(p, view.m_matView, 400.0f, 300.0f, RECT{10, 20, 810, 620});
  EXPECT_EQ(p.bValid, 1);
  EXPECT_EQ(p.nLeft, 10);
  EXPECT_EQ(p.nTop, 20);
  EXPECT_EQ(p.nWidth, 800);
  EXPECT_EQ(p.nHeight, 600);
  EXPECT_FLOAT_EQ(p.fPixelScale, 1.0f);
  // Origin: x -400 at depth 570.
  EXPECT_NEAR(p.fOriginX, (1.0 - 400.0 * kXScale / 570.0) * 400.0, 1e-2);
  EXPECT_NEAR(p.fOriginY, 300.0, 1e-3);
  EXPECT_NEAR(p.fPixelsPerUnit, 400.0 * kXScale / 570.0, 1e-4);
  EXPECT_NEAR(p.fOriginDepth, 10000.0 / 9999.0 * (1.0 - 1.0 / 570.0), 1e-5);
  // The plane 300 further away.
  EXPECT_NEAR(p.fPlaneX, (1.0 - 400.0 * kXScale / 870.0) * 400.0, 1e-2);
  EXPECT_NEAR(p.fPlanePixelsPerUnit, 400.0 * kXScale / 870.0, 1e-4);
  EXPECT_FLOAT_EQ(p.fPlaneDepth, 300.0f);
  // A battle point at the centre lands in the middle of the viewport.
  const qvk::CNVec2 s = BtlViewToScreen(p, 400.0f, 0.0f);
  EXPECT_NEAR(s.x, 410.0f, 1e-2);
  EXPECT_NEAR(s.y, 320.0f, 1e-2);
  const qvk::CNVec2 back = BtlScreenToView(p, s.x, s.y);
  EXPECT_NEAR(back.x, 400.0f, 1e-3);
  EXPECT_NEAR(back.y, 0.0f, 1e-3);
}

TEST(BtlView, PixelScaleCountsWholeWidthsOf800) {
  CBtlView view;
  t_BtlViewParam p;
  const struct {
    LONG width;
    float scale;
  } cases[] = {{800, 1.0f}, {1599, 1.0f}, {1600, 2.0f}, {640, 0.0f}};
  for (const auto& c : cases) {
    SetBtlViewParam(p, view.m_matView, 400.0f, 300.0f, RECT{0, 0, c.width, 600});
    EXPECT_FLOAT_EQ(p.fPixelScale, c.scale) << c.width;
  }
}

TEST(BtlView, UnitsPerPixelGrowWithDistance) {
  t_BtlCamPose pose = StraightPose();
  EXPECT_NEAR(BtlUnitsPerPixel(pose, 0, 0), 570.0 / (400.0 * kXScale), 1e-4);
  pose.fDistance = 730.0f;
  EXPECT_NEAR(BtlUnitsPerPixel(pose, 0, 0), 730.0 / (400.0 * kXScale), 1e-4);
}

}  // namespace
