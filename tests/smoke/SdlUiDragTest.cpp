// A toolkit window in Zorv_CL's real window on the virtual display: dragged
// by its caption with the real mouse (xdotool) it moves, and its close box
// closes it. The frame after the drag is saved to the build tree's artifacts.
#include "SdlUiFixture.h"

namespace {

using smoketest::Xdotool;

class Panel : public CGWBase {};

class SdlUiDrag : public smoketest::SdlUiFixture {};

TEST_F(SdlUiDrag, ACaptionDragMovesTheWindowAndTheCloseBoxClosesIt) {
  Panel frame;
  ASSERT_TRUE(
      frame.Create(&m_ui, u"drag", 200, 150, 300, 200,
                   GWS_OVERLAPPED | GWS_VISIBLE | GWS_CAPTION | GWS_CLOSEBOX | GWS_BORDER | GWS_SKINBACK, 0,
                   nullptr, nullptr, 0, 0, 0));
  frame.SetBackColor(0xFF808040);
  m_ui.GetImageSrc()->LoadAll();
  Frames(10);
  // Press on the caption, move by (60, 40), release.
  ASSERT_TRUE(Xdotool("mousemove --sync " + At(250, 160)));
  Frames(5);
  ASSERT_TRUE(Xdotool("mousedown 1"));
  Frames(5);
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(Xdotool("mousemove --sync " + At(250 + 15 * step, 160 + 10 * step)));
    Frames(3);
  }
  ASSERT_TRUE(Xdotool("mouseup 1"));
  Frames(5);
  RECT rc;
  frame.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 260);
  EXPECT_EQ(rc.top, 190);
  EXPECT_EQ(rc.right - rc.left, 300);

  SaveFrame("ui_drag.png");

  // The close box sits 20 from the right edge and 4 down, 16 square.
  ASSERT_TRUE(Xdotool("mousemove --sync " + At(rc.right - 12, rc.top + 12)));
  Frames(5);
  ASSERT_TRUE(Xdotool("mousedown 1"));
  Frames(5);
  ASSERT_TRUE(Xdotool("mouseup 1"));
  Frames(5);
  EXPECT_FALSE(frame.IsCreated());
}

}  // namespace
