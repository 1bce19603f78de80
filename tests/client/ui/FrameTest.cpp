// Frames: the minimum size, the minimise toggle, placements with the
// remembered normal rectangle and minimised position, and layout frames
// that hide when closed.
#include "CGWLayoutFrame.h"
#include "UiInputFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kFrameStyle =
    GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_BORDER | GWS_CLOSEBOX | GWS_MINBOX;

class TestFrame : public CGWLayoutFrame {};

// RECT has no operator==, so the four sides are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class FrameTest : public uitest::UiInputFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        m_frame.Create(&Ui(), u"フレーム", 100, 100, 300, 200, kFrameStyle, 0, nullptr, nullptr, 0, 0, 0));
  }
  void TearDown() override { m_frame.DestroyWindow(); }
  TestFrame m_frame;
};

TEST_F(FrameTest, FramesKeepSixteenPixelsAtLeast) {
  // The left and top stay put and both sides grow to 16, giving (100, 100)-(116, 116).
  m_frame.SetWindowPos(100, 100, 3, 4, 0);
  EXPECT_TRUE(SameRect(m_frame.WindowRect(), RECT{100, 100, 116, 116}));
  // A plain window is the counterexample: it may shrink to nothing.
  uitest::LogWindow* plain = Make("p", nullptr, {0, 0, 50, 50}, GWS_VISIBLE);
  plain->SetWindowPos(0, 0, 0, 0, 0);
  EXPECT_TRUE(SameRect(plain->WindowRect(), RECT{0, 0, 0, 0}));
}

TEST_F(FrameTest, MinimiseBoxAndCaptionDoubleClickToggle) {
  // This notification toggles: the first minimises the frame, and the same one sent again restores
  // it.
  m_frame.PostNotify(&m_frame, 2, 0, 0, 0, &m_frame);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_MINIMIZE);
  CGWPlacement pl;
  m_frame.GetPlacementRecord(&pl);
  EXPECT_EQ(pl.m_dwState, 2u);
  EXPECT_TRUE(SameRect(pl.m_rcWindow, RECT{0, 0, 0, 0})) << "no SetPlacement yet";
  // With no minimised position set, the frame's own left edge is reported.
  EXPECT_EQ(pl.m_ptPos.x, 100);
  m_frame.PostNotify(&m_frame, 2, 0, 0, 0, &m_frame);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_NORMAL);
  m_frame.OnNcButtonDblClk(1, 0, 150, 110);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_MINIMIZE);
  m_frame.OnNcButtonDblClk(1, 0, 150, 110);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_NORMAL);
}

TEST_F(FrameTest, PlacementRemembersNormalRectangleAndMinimisedPosition) {
  CGWPlacement in;
  in.m_dwState = 2;
  in.m_rcWindow = {40, 50, 340, 250};
  in.m_ptPos = {0, 560};
  EXPECT_EQ(m_frame.SetPlacementRecord(&in), 1);
  EXPECT_EQ(m_frame.GetShowState(), GW_SW_MINIMIZE);
  // The frame is minimised but stands at the normal rectangle's left, 40, not at the 0 of m_ptPos.
  EXPECT_EQ(m_frame.WindowRect().left, 40);
  // The move takes effect although the call returns false, so the result must not be read as a
  // failure.
  EXPECT_FALSE(m_frame.SetMinimizedPos(10, 560));
  EXPECT_EQ(m_frame.WindowRect().left, 10) << "a minimised frame goes to its minimised position at once";
  EXPECT_EQ(m_frame.WindowRect().top, 560);
  CGWPlacement out;
  m_frame.GetPlacementRecord(&out);
  // Moving the minimised frame leaves the remembered normal rectangle alone.
  EXPECT_TRUE(SameRect(out.m_rcWindow, RECT{40, 50, 340, 250}));
  m_frame.ShowWindow(GW_SW_NORMAL);
  m_frame.GetPlacementRecord(&out);
  EXPECT_EQ(out.m_ptPos.y, 560);
}

TEST_F(FrameTest, ClosedLayoutFrameHidesAndComesBackInPlace) {
  // The box spans 380 to 396 across and 104 to 120 down, so the point is just inside its right
  // edge.
  m_input.MoveTo(395, 108);  // close box: 20 from the right, 4 down, 16 square
  m_input.Button(0, true);
  // The press gets a frame of its own before the release, so the two are seen as separate steps.
  Frame();
  m_input.Button(0, false);
  Frame();
  // Closing clears only GWS_VISIBLE; the window lives on and can be shown again.
  EXPECT_TRUE(m_frame.IsCreated());
  EXPECT_FALSE(m_frame.GetStyle() & GWS_VISIBLE);
  m_frame.ShowWindow(GW_SW_NORMAL);
  EXPECT_TRUE(SameRect(m_frame.WindowRect(), RECT{100, 100, 400, 300}));
}

}  // namespace
