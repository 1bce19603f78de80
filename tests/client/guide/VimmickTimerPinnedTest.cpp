// A timer that closes the page ends the frame's timers like one that turns
// it: a later slot due in the same frame does not fire.
#include "GuideFixture.h"

namespace {

using VimmickTimerPinned = guidetest::GuideFixture;

TEST_F(VimmickTimerPinned, ATimerThatClosesThePageEndsTheFramesTimers) {
  Page(20, {{u"PAGE", u"", u"1", u"1"},
            {u"TIMEREVENT", u"TIMERID_PAGECHANGE", u"2", u"0", u"0", u"EXEC_EXIT"},
            {u"TIMEREVENT", u"TIMERID_VIMMICK_ANIME1", u"2", u"0", u"0", u"EXEC_HELP", u"3"}});
  m_pFrame->ShowPage(1, 20, 0);
  Frames(5);
  EXPECT_EQ(m_pFrame->GetPageFile(), -1) << "closed by the first slot";
  EXPECT_TRUE(m_Host.webPages.empty()) << "the second slot, due in the same frame, never fired";
}

}  // namespace
