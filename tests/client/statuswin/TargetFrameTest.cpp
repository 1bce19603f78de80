// The target frame: the caption colour by the level difference (towards red
// above, towards blue below, capped at ten levels), a new target starting
// without a trailing part, a lost target emptying caption and gauge, the
// gauge drawn from the UI's gauge pieces, and every point dragging it.
#include "../ui/UiSceneFixture.h"
#include "CGWSideSizingHit.h"
#include "CGWTargetFrame.h"
#include "UiTextureSet.h"

namespace {

using zorvtest::UiImageColour;

TEST(TargetFrameColour, LevelDifferenceTable) {
  const struct {
    double d;
    uint32_t colour;
  } rows[] = {{0, 0xFFFFFFFF},  {5, 0xFFFF8080},   {10, 0xFFFF0000}, {25, 0xFFFF0000},
              {-3, 0xFFB3B3FF}, {-10, 0xFF0000FF}, {-40, 0xFF0000FF}};
  for (const auto& row : rows) EXPECT_EQ(CGWTargetFrame::LevelColor(row.d), row.colour) << row.d;
}

class TargetFrame : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    UiSceneFixture::SetUp();
    ASSERT_TRUE(frame.Create(&Ui(), u"target", 470, 3, 164, 56, 0x1041A2, 0, nullptr, nullptr, 8, 0, 0));
  }
  void TearDown() override {
    frame.DestroyWindow();
    UiSceneFixture::TearDown();
  }
  CGWTargetFrame frame;
};

TEST_F(TargetFrame, ANewTargetStartsWithoutTrailAndALostOneEmptiesTheFrame) {
  frame.SetTarget(u"スライム", 40, 100, 90, 0x77, 0xFFFF8080, true);
  EXPECT_EQ(frame.TargetName(), u"スライム");
  EXPECT_EQ(frame.Text(), u"スライム");
  EXPECT_EQ(frame.GaugeValue(), 40);
  EXPECT_EQ(frame.GaugeMax(), 100);
  EXPECT_EQ(frame.GaugeTrail(), 40) << "a new target has no trailing part";
  frame.SetTarget(u"スライム", 30, 100, 40, 0x77, 0xFFFF8080, true);
  EXPECT_EQ(frame.GaugeTrail(), 40) << "the same target trails";
  frame.SetTarget(u"", 30, 100, 40, 0, 0xFFFFFFFF, false);
  EXPECT_TRUE(frame.Text().empty());
  EXPECT_EQ(frame.GaugeValue(), 0);
  EXPECT_EQ(frame.GaugeMax(), 0);
  EXPECT_EQ(frame.TargetUid(), 0u);
}

TEST_F(TargetFrame, TheGaugeFillsTheClientTopAndOnlyTheFrameShowsWithoutTarget) {
  // No own character: the frame has no target, and only the gauge's frame is drawn.
  const RECT c = frame.ClientRectScreen();
  const int l = c.left + 2, t = c.top, r = c.right - 2, b = c.top + 12;
  FramePicture expected(kBackground);
  expected.Paint({l, t, l + 2, b}, UiImageColour(98));
  expected.Paint({l + 2, t, r - 2, b}, UiImageColour(99));
  expected.Paint({r - 3, t, r, b}, UiImageColour(100));
  expected.Expect(DrawWith([&] { frame.OnDraw(&graphics_, 0); }));
  EXPECT_EQ(frame.GaugeMax(), 0);
}

TEST_F(TargetFrame, EveryPointDragsTheFrame) {
  const RECT w = frame.WindowRect();
  for (POINT p :
       {POINT{(w.left + w.right) / 2, (w.top + w.bottom) / 2}, POINT{w.left, (w.top + w.bottom) / 2},
        POINT{w.right - 1, w.bottom - 1}, POINT{w.left + 30, w.top + 2}})
    EXPECT_EQ(frame.HitTest(p), GW_HT_CAPTION) << p.x << "," << p.y;
}

TEST(SideSizing, OnlyTheSideEdgesSize) {
  EXPECT_EQ(SideSizingHit(GW_HT_RESIZE_LEFT), GW_HT_RESIZE_LEFT);
  EXPECT_EQ(SideSizingHit(GW_HT_RESIZE_RIGHT), GW_HT_RESIZE_RIGHT);
  for (int hit : {GW_HT_CLIENT, GW_HT_RESIZE_TOP, GW_HT_RESIZE_BOTTOM, GW_HT_RESIZE_TOPLEFT,
                  GW_HT_RESIZE_BOTTOMRIGHT, GW_HT_STATUSBAR, GW_HT_NONE})
    EXPECT_EQ(SideSizingHit(hit), GW_HT_CAPTION) << hit;
}

}  // namespace
