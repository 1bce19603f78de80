// The broadcast strip of the chat-window manager: a broadcast line shows
// it alone for 10 seconds, a second one replaces it and restarts the time,
// other lines leave it alone.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWBroadCastMsgFrame.h"
#include "CGWChatWndManager.h"

#include <layer/clock.h>

namespace {

// Runs the strip on a test clock, so ten seconds pass without waiting. SetUp must switch the clock
// before it creates the windows, and TearDown gives the real one back, since the switch is global
// and would reach later tests. At sets the time and then updates the windows, so a call to Shown
// after it sees the state of that moment. Its argument counts from kStart, not from the call
// before.
class BroadcastStripTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override {
    layer::UseTestClock(true);
    layer::SetTestClock(kStart);
    ASSERT_TRUE(manager.CreateWindows(&Ui()));
  }
  void TearDown() override { layer::UseTestClock(false); }
  void At(uint32_t ms) {
    layer::SetTestClock(kStart + ms);
    Ui().UpdateWindows();
  }
  bool Shown() { return (manager.GetStrip().GetStyle() & GWS_VISIBLE) != 0; }

  static constexpr uint32_t kStart = 50000;
  CGWChatWndManager manager;
};

TEST_F(BroadcastStripTest, CreatedHiddenAtItsPlace) {
  CGWBroadCastMsgFrame& strip = manager.GetStrip();
  ASSERT_TRUE(strip.IsCreated());
  EXPECT_FALSE(Shown());
  RECT rc;
  strip.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 208);
  EXPECT_EQ(rc.top, 100);
  EXPECT_EQ(rc.right - rc.left, 384);
  EXPECT_EQ(rc.bottom - rc.top, 18);
}

TEST_F(BroadcastStripTest, ShowsTheLastBroadcastForTenSeconds) {
  manager.AddLine(1, 0, 0, u"say", 0xFFFFFFFF);
  At(0);
  EXPECT_FALSE(Shown());
  manager.AddLine(9, 0, 0, u"first", 0xFFFFFFFF);
  At(9999);
  EXPECT_TRUE(Shown());
  manager.AddLine(9, 0, 0, u"second", 0xFFFFFFFF);
  CGWMsgTextListCtrl& list = manager.GetStrip().GetList();
  ASSERT_EQ(list.GetLineCount(), 1);
  EXPECT_EQ(list.GetLine(0).m_strText, u"second");
  // The second line came at 9999, so it ends at 19999: 19998 is still inside, though the first
  // line's end at 10000 is past.
  At(9999 + 9999);
  EXPECT_TRUE(Shown()) << "the second line restarted the time";
  At(9999 + 10000);
  EXPECT_FALSE(Shown());
  // The history keeps the say line and both broadcasts, even the one replaced in the strip.
  EXPECT_EQ(manager.GetHistory().size(), 3u);
}

}  // namespace
