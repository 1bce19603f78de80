// Where the background's image strips go in a frame, worked out from the
// layout's numbers: copies enough to cover 1600 pixels, parallax against the
// camera's centre, the scroll, the animation frames and the horizon.
#include <gtest/gtest.h>

#include "CBtlBgObj_NormalBG.h"
#include "Sys_CNEtc.h"

namespace {

// A render record whose matrices are all the identity: the plane's point
// projects to y 0, the horizon to the middle of a 600-high view.
t_BtlBgRender Render(float fCentreX, float fPixelScale = 1.0f) {
  t_BtlBgRender r;
  r.View.nLeft = 10;
  r.View.nTop = 20;
  r.View.nWidth = 800;
  r.View.nHeight = 600;
  r.View.fPixelScale = fPixelScale;
  r.View.fCentreX = fCentreX;
  qvk::NMatIdentity(&r.View.matWorld);
  qvk::NMatIdentity(&r.View.matView);
  qvk::NMatIdentity(&r.View.matProj);
  return r;
}

CBtlBgObj_NormalBG Strip(int32_t w, int32_t h) {
  return CBtlBgObj_NormalBG(nullptr, 0, w, h);
}

TEST(BtlBgStrip, CopiesCoverSixteenHundredPixels) {
  const struct {
    int32_t width;
    float scaleX, pixelScale;
    bool noTiling;
    int32_t copies;
  } cases[] = {{800, 1, 1, false, 2}, {800, 1, 1, true, 1}, {256, 1, 1, false, 7},
               {256, 0.5f, 1, false, 13}, {800, 1, 2, false, 1}, {1, 0.5f, 1, false, 0}};
  for (const auto& c : cases) {
    CBtlBgObj_NormalBG strip = Strip(c.width, 100);
    strip.m_fScaleX = c.scaleX;
    strip.m_bNoTiling = c.noTiling;
    EXPECT_EQ(strip.Place(Render(400.0f, c.pixelScale)).nCopies, c.copies) << c.width << " x" << c.scaleX;
  }
}

TEST(BtlBgStrip, StandsOnTheHorizonAndMovesWithParallax) {
  CBtlBgObj_NormalBG strip = Strip(512, 128);
  strip.m_fParallax = 0.5f;
  strip.m_fHorizonDepth = 1.0f;
  strip.m_fOffsetX = 3.0f;
  strip.m_fOffsetY = -4.0f;
  strip.m_fDepth = 0.5f;
  CBtlBgObj_NormalBG::t_Placement at = strip.Place(Render(400.0f));
  // X: (0 - 400 * 0.5) * 1 + 10 + 3; Y: (300 * 1) - 128 + 20 - 4 + 0.9999.
  EXPECT_FLOAT_EQ(at.fX, -187.0f);
  EXPECT_FLOAT_EQ(at.fY, 188.9999f);
  EXPECT_FLOAT_EQ(at.fZ, 0.5f);
  at = strip.Place(Render(1200.0f));
  EXPECT_FLOAT_EQ(at.fX, -587.0f) << "800 units of camera move 400 pixels at parallax 0.5";
  strip.m_fHorizonDepth = 0.5f;
  EXPECT_FLOAT_EQ(strip.Place(Render(400.0f)).fY, 150.0f - 128.0f + 20.0f - 4.0f + 0.9999f)
      << "the horizon's screen height scales with the depth factor";
}

TEST(BtlBgStrip, ScrollsByItsSpeedAndWraps) {
  CBtlBgObj_NormalBG strip = Strip(200, 50);
  strip.m_fScrollSpeed = 0.25f;
  const float base = 10.0f;  // the view's left at centre 0
  const float expected[] = {50.0f, 100.0f, 150.0f, 200.0f, 50.0f};
  for (float e : expected) EXPECT_FLOAT_EQ(strip.Place(Render(0.0f)).fX, base + e);
}

TEST(BtlBgStrip, AnimationFramesAndDepthLimit) {
  CBtlBgObj_NormalBG strip = Strip(300, 50);
  strip.m_iFrameCount = 3;
  strip.m_iFrameWidth = 100;
  strip.m_fFrameDuration = 2.0f;
  strip.m_fDepth = 1.0f;
  // Positions 0.5, 1.0, 1.5, 2.0, 2.5, 3.0 -> 0.
  const int32_t frames[] = {0, 1, 1, 2, 2, 0, 0};
  for (int32_t f : frames) {
    const CBtlBgObj_NormalBG::t_Placement at = strip.Place(Render(0.0f));
    EXPECT_EQ(at.nFrame, f);
    EXPECT_EQ(at.nTileWidth, 100) << "one frame wide";
    EXPECT_FLOAT_EQ(at.fZ, 0.9999f) << "a depth of 1 is drawn just inside";
  }
}

}  // namespace
