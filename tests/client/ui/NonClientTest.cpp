// The non-client area: part placement, the hit test of captions, boxes,
// edges and status bars, and the mouse moving, resizing and closing frame
// windows through the UI system's per-frame input.
#include "CGWRegion.h"
#include "CGWUIParts.h"
#include "UiInputFixture.h"

#include <gtest/gtest.h>

using uitest::LogWindow;

namespace {

// The tests add single bits to this base, such as GWS_SIZEEDGE or GWS_MOVELOCK. GWS_OVERLAPPED
// matters to the close box: a window with GWS_CLOSEBOX but without it gets no box hit.
constexpr uint32_t kFrame = GWS_VISIBLE | GWS_OVERLAPPED | GWS_CAPTION | GWS_CLOSEBOX;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(UiPartsTest, AnchoredPartsAndRegions) {
  CGWUIParts part;
  // The x values count from the window's right edge and the y values from its top: 300 - 20 = 280
  // and 300 - 4 = 296, 50 + 4 = 54 and 50 + 20 = 70.
  part.Set(-20, 4, -4, 20, false, true);
  const RECT window{100, 50, 300, 250};
  RECT rc;
  part.GetRect(&rc, &window);
  EXPECT_TRUE(SameRect(rc, RECT{280, 54, 296, 70}));
  // The left and top edges belong to the part, the right edge does not: x 280 hits and x 296
  // misses.
  EXPECT_TRUE(part.HitTest(POINT{280, 54}, &window));
  EXPECT_FALSE(part.HitTest(POINT{296, 54}, &window));
  CGWUIParts off;
  // The point (105, 55) lies inside the part's 10 x 10 square at the window's corner, so the
  // switched-off hit test is what makes it miss.
  off.SetHitEnabled(false);
  off.Set(0, 0, 10, 10, true, true);
  EXPECT_FALSE(off.HitTest(POINT{105, 55}, &window));

  CGWRegion region;
  // Left equals right, so the rectangle has no width and is refused. The region stays empty: it
  // contains no point, and MoveTo answers -1.
  const RECT empty{5, 5, 5, 9};
  EXPECT_FALSE(region.AddRect(&empty));
  const POINT pt{15, 15}, zero{0, 0}, shifted{10, 0};
  EXPECT_FALSE(region.PtIn(&pt, &zero));
  EXPECT_EQ(region.MoveTo(&zero), -1);
  ASSERT_TRUE(region.AddRectXYWH(10, 10, 10, 10));
  EXPECT_TRUE(region.PtIn(&pt, &zero));
  EXPECT_FALSE(region.PtIn(&pt, &shifted));
  // MoveTo brings the top left corner of the bounds to the given point and keeps the size: 10..20
  // becomes 0..10 on both axes.
  region.MoveTo(&zero);
  EXPECT_TRUE(SameRect(region.Bounds(), RECT{0, 0, 10, 10}));
}

class NonClientTest : public uitest::UiInputFixture {
 protected:
  // Press at one point, move over frames, release at another.
  void Drag(POINT from, POINT to) {
    // Input is taken once per frame, so each step ends in its own Frame(); the press is seen at
    // the start point before the mouse moves. The stop halfway makes the drag pass through more
    // than one move.
    m_input.MoveTo(from.x, from.y);
    m_input.Button(0, true);
    Frame();
    m_input.MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
    Frame();
    m_input.MoveTo(to.x, to.y);
    Frame();
    m_input.Button(0, false);
    Frame();
  }
};

TEST_F(NonClientTest, HitCodesOfAFrame) {
  // 300 x 200 at (100, 100): close box {380, 104, 396, 120}; the caption, 23 high,
  // ends 16 + 40 short of the boxes' room until the window is resized.
  LogWindow* w = Make("w", nullptr, {100, 100, 400, 300}, kFrame | GWS_STATUSBAR);
  // Right and bottom limits are exclusive: x 396 is past the close box, y 123 is past the caption
  // (100 + 23), and x 400 is outside the window. At the right end of the bottom, (397, 290) is
  // client area and not status bar.
  const std::pair<POINT, int> cases[] = {
      {{390, 108}, GW_HT_CLOSE},     {{380, 104}, GW_HT_CLOSE},   {{396, 108}, GW_HT_CLIENT},
      {{150, 110}, GW_HT_CAPTION},   {{150, 123}, GW_HT_CLIENT},  {{150, 200}, GW_HT_CLIENT},
      {{150, 274}, GW_HT_STATUSBAR}, {{397, 290}, GW_HT_CLIENT},  {{99, 110}, GW_HT_NONE},
      {{400, 110}, GW_HT_NONE},      {{100, 100}, GW_HT_CAPTION},
  };
  for (const auto& [pt, hit] : cases) EXPECT_EQ(w->HitTest(pt), hit) << pt.x << "," << pt.y;
  LogWindow* sized = Make("s", nullptr, {100, 100, 400, 300}, kFrame | GWS_SIZEEDGE);
  // The edges are 8 pixels deep: 100..107 on the left and top, 392..399 on the right, 292..299 at
  // the bottom. They win over the caption, as (200, 107) shows, and a corner wins over the two
  // edges that meet there.
  const std::pair<POINT, int> edges[] = {
      {{100, 100}, GW_HT_RESIZE_TOPLEFT},    {{399, 100}, GW_HT_RESIZE_TOPRIGHT},
      {{100, 299}, GW_HT_RESIZE_BOTTOMLEFT}, {{399, 299}, GW_HT_RESIZE_BOTTOMRIGHT},
      {{107, 200}, GW_HT_RESIZE_LEFT},       {{108, 200}, GW_HT_CLIENT},
      {{392, 200}, GW_HT_RESIZE_RIGHT},      {{200, 107}, GW_HT_RESIZE_TOP},
      {{200, 292}, GW_HT_RESIZE_BOTTOM},     {{200, 291}, GW_HT_CLIENT},
  };
  for (const auto& [pt, hit] : edges) EXPECT_EQ(sized->HitTest(pt), hit) << pt.x << "," << pt.y;
  sized->ShowWindow(GW_SW_MINIMIZE);
  EXPECT_EQ(sized->HitTest(POINT{100, 100}), GW_HT_CAPTION) << "a minimised window has no edges";
  LogWindow* plain = Make("p", nullptr, {100, 100, 400, 300}, GWS_VISIBLE | GWS_CLOSEBOX);
  EXPECT_EQ(plain->HitTest(POINT{390, 108}), GW_HT_CLIENT) << "boxes belong to overlapped and popup windows";
}

TEST_F(NonClientTest, CaptionDragMovesTheWindow) {
  LogWindow* w = Make("w", nullptr, {100, 100, 400, 300}, kFrame);
  LogWindow* child = Make("c", w, {10, 10, 20, 20}, GWS_VISIBLE);
  // The mouse travels (100, 50), so the window goes from (100, 100) to (200, 150). The child keeps
  // its offset of (10, 10) and lands at (210, 160).
  Drag({150, 110}, {250, 160});
  EXPECT_TRUE(SameRect(w->WindowRect(), RECT{200, 150, 500, 350}));
  EXPECT_TRUE(SameRect(child->WindowRect(), RECT{210, 160, 220, 170}));
  EXPECT_EQ(Ui().GetCapture(), nullptr);
  EXPECT_EQ(Ui().GetDragMode(), 0);
  // Dragged past the screen edge, the window stays on the screen.
  Drag({250, 160}, {790, 160});
  // The mouse travels 540 to the right, which would put the right edge at 500 + 540 = 1040; it is
  // held at the screen width of 800.
  EXPECT_EQ(w->WindowRect().right, 800);
}

TEST_F(NonClientTest, MoveLockKeepsThePlaceButStoresThePress) {
  LogWindow* w = Make("w", nullptr, {100, 100, 400, 300}, kFrame | GWS_MOVELOCK);
  m_input.MoveTo(150, 110);
  m_input.Button(0, true);
  Frame();
  // Read while the button is still down: the lock stops the movement, but the press on the caption
  // is recorded all the same.
  EXPECT_EQ(w->GetPressedHit(), GW_HT_CAPTION);
  m_input.MoveTo(250, 160);
  Frame();
  m_input.Button(0, false);
  Frame();
  EXPECT_EQ(w->WindowRect().left, 100);
}

TEST_F(NonClientTest, CloseBoxClosesOnlyWhenReleasedOverIt) {
  LogWindow* w = Make("w", nullptr, {100, 100, 400, 300}, kFrame);
  Drag({390, 108}, {200, 200});
  EXPECT_TRUE(w->IsCreated()) << "released away from the box";
  // The first drag and the creation leave entries too; clearing here keeps only those of the
  // closing click.
  m_log.clear();
  Drag({390, 108}, {385, 110});
  EXPECT_FALSE(w->IsCreated());
  // The order is part of the contract: the capture is given up before the close command, and the
  // command comes before the window is destroyed.
  EXPECT_EQ(m_log, (std::vector<std::string>{"w:capturelost", "w:cmd1", "w:destroy", "w:deactivate",
                                             "w:killfocus", "w:ncdestroy"}));
  EXPECT_EQ(Ui().GetCapture(), nullptr);
}

TEST_F(NonClientTest, ResizeStopsAtTheMinimumAndTheScreen) {
  LogWindow* w = Make("w", nullptr, {100, 100, 400, 300}, kFrame | GWS_SIZEEDGE | GWS_BORDER);
  // Border 2 x 8 with a caption: at least 16 + 4 x 16 wide and 16 + 23 high.
  Drag({399, 299}, {110, 110});
  // The mouse asks for far less than the minimum, so the size stops at 16 + 64 = 80 by 16 + 23 =
  // 39, measured from the fixed corner (100, 100).
  EXPECT_TRUE(SameRect(w->WindowRect(), RECT{100, 100, 180, 139}));
  // (179, 138) is the last pixel inside the shrunken window, so the press lands on its bottom
  // right corner.
  Drag({179, 138}, {900, 700});
  EXPECT_TRUE(SameRect(w->WindowRect(), RECT{100, 100, 800, 600}));
  // Dragging the left edge changes the left side only; the right side must stay at 800.
  Drag({100, 300}, {50, 300});
  EXPECT_EQ(w->WindowRect().left, 50);
  EXPECT_EQ(w->WindowRect().right, 800);
}

}  // namespace
