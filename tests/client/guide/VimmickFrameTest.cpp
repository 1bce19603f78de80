// The guide frame's pages headless: help triggers queue and open the named
// page, choices, buttons and checks run their commands, timed events fire on
// their frames, the built-in menu, the reports to the server, the idle
// routine's timings and the clicks on the figure.
#include "CGWButtonCtrl.h"
#include "CGWVMBFSelectMenu.h"
#include "GuideFixture.h"
#include "Guide/CVimmickManager.h"

namespace {

using guidetest::GuideFixture;
using Strings = std::vector<std::string>;

// The page file 12 that many tests open. PAGE rows number pages from 1, but commands and ShowPage
// count from 0, so the button's "12, 1" leads from the first page to the second. The second page
// has the two choices and the pose that layer 1 shows as id 4.
const zorvtest::GuideRows kTwoPages{
    {u"VERSION", u"1"},
    {u"PAGE", u"", u"1", u"2"},
    {u"LAYOUT", u"LAYOUT_3"},
    {u"TEXT", u"0", u"ようこそ"},
    {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_PAGECHANGE", u"12", u"1"},
    {u"PAGE", u"", u"2", u"2"},
    {u"LAYOUT", u"FREE", u"TEXT", u"BLANK8", u"MENU"},
    {u"VIMMICKTYPE", u"VIMMICK_TYPE_NIKO"},
    {u"TEXT", u"0", u"どれ？"},
    {u"SELECT", u"ひとつめ"},
    {u"SELECT", u"ふたつめ"},
    {u"COMMAND", u"CMD_SELECT_1", u"EXEC_HELP", u"5"},
    {u"COMMAND", u"CMD_SELECT_2", u"EXEC_EXIT"},
};

class VimmickFrame : public GuideFixture {
 protected:
  // Each test starts with page file 12 in place and an empty report list, so a list compared later
  // holds just what the test itself caused.
  void SetUp() override {
    GuideFixture::SetUp();
    Page(12, kTwoPages);
    m_Host.reports.clear();  // the frame's creation closes a page that is not there
  }
};

TEST_F(VimmickFrame, CreationLeavesNoPageAndEndsNoTrigger) {
  // The frame is built again through the base class's SetUp, because this class's own SetUp would
  // clear the very report checked here. The host is reset in between, so nothing from the first
  // frame is left in it.
  VimmickFrame::TearDown();
  m_Host = {};
  GuideFixture::SetUp();
  EXPECT_EQ(m_pFrame->GetPageState(), 0);
  EXPECT_EQ(m_pFrame->GetPageFile(), -1);
  EXPECT_EQ(m_Host.reports, (Strings{"end 0,0"}));
  EXPECT_FALSE(Shown(m_pFrame));
}

TEST_F(VimmickFrame, AHelpTriggerOpensTheNamedPageOnTheNextFrame) {
  EXPECT_TRUE(m_pFrame->QueueHelpRequest(7, 12, 1));
  // The second request still returns true, although the queue stays at one entry.
  EXPECT_TRUE(m_pFrame->QueueHelpRequest(8, 12, 0));  // the same page file: not queued again
  EXPECT_EQ(m_pFrame->GetQueueSize(), 1u);
  Frames(1);
  EXPECT_EQ(m_pFrame->GetPageState(), 1);
  // Requester 7 and page index 1 come from the first request: the later one for the same file
  // replaced neither.
  EXPECT_EQ(m_pFrame->GetRequester(), 7u);
  EXPECT_EQ(m_pFrame->GetPageIndex(), 1);
  EXPECT_EQ(m_Host.reports, (Strings{"shown 7,12,1"}));
  EXPECT_TRUE(Shown(m_pFrame));
  EXPECT_TRUE(Shown(&Balloon()));
  // The two SELECT rows became the two choices, and the three characters of "どれ？" the three text
  // pieces.
  EXPECT_EQ(Balloon().GetMenu()->GetChoiceCount(), 2);
  EXPECT_EQ(Balloon().GetTextManager(0)->GetPieceCount(), 3);
  // The page's pose fades in over the main layer.
  EXPECT_EQ(m_pFrame->GetLayer(1)->GetCurrentId(), 4);
}

TEST_F(VimmickFrame, ARequestWaitsWhileAPageIsOpen) {
  // ShowPage opens the page at once, while a queued request waits for a frame. That difference
  // lets the test set up an open page first and then watch the queue.
  m_pFrame->ShowPage(3, 12, 0);
  m_pFrame->QueueHelpRequest(9, 13, 0);
  Frames(3);
  EXPECT_EQ(m_pFrame->GetRequester(), 3u);
  m_pFrame->ShowWindow(GW_SW_HIDE);  // minimised: still waits
  Frames(3);
  EXPECT_EQ(m_pFrame->GetQueueSize(), 1u);
  // Page file -1 closes the page and ends requester 3 with 0. With no page open, the next frame
  // takes the waiting request.
  m_pFrame->ShowPage(3, -1, 0);
  Frames(1);
  // Page file 13 is missing: page 1004 in its place (the trigger ends with -1), missing too: it closes.
  EXPECT_EQ(m_Host.reports, (Strings{"shown 3,12,0", "end 3,0", "end 9,-1", "end 0,0"}));
  EXPECT_EQ(m_pFrame->GetPageState(), 0);
}

TEST_F(VimmickFrame, AnotherRequesterEndsTheCurrentTrigger) {
  Page(1004, {{u"PAGE", u"", u"1", u"1"}, {u"TEXT", u"0", u"ごめんね"}});
  m_pFrame->ShowPage(5, 12, 0);
  // Requester 6 asks for the same page file, yet requester 5 is still told of its end: the change
  // of requester counts, not the change of file.
  m_pFrame->ShowPage(6, 12, 1);
  m_pFrame->ShowPage(7, 1004, 0);
  // Requester 7 is ended with -1 before the replacement opens, so the page 1004 that follows
  // belongs to requester 0 and no longer to 7.
  m_pFrame->ShowPage(7, 55, 0);  // missing: 1004 for requester 0
  EXPECT_EQ(m_Host.reports, (Strings{"shown 5,12,0", "end 5,0", "shown 6,12,1", "end 6,-1", "shown 7,1004,0",
                                     "end 7,-1", "shown 0,1004,0"}));
  EXPECT_EQ(m_pFrame->GetPageFile(), 1004);
}

TEST_F(VimmickFrame, ChoicesRunTheirCommands) {
  m_pFrame->ShowPage(2, 12, 1);
  // The last argument is the choice's row from 0, so row 0 runs CMD_SELECT_1: EXEC_HELP with 5
  // asks the host for web page 5.
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 0);
  EXPECT_EQ(m_Host.webPages, (std::vector<int32_t>{5}));
  EXPECT_EQ(m_pFrame->GetCurrentPose(), 1);  // the command's return pose
  // Row 5 would need a sixth select command. Without one the page stays open and the host is asked
  // for nothing.
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 5);  // no such command
  EXPECT_EQ(m_Host.webPages.size(), 1u);
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 1);  // exit
  EXPECT_EQ(m_pFrame->GetPageState(), 0);
  EXPECT_FALSE(Shown(m_pFrame));
  // The trigger ends once, then the close reports for the player's own requester 0.
  EXPECT_EQ(Strings(m_Host.reports.end() - 2, m_Host.reports.end()), (Strings{"end 2,0", "end 0,0"}));
}

TEST_F(VimmickFrame, ButtonsShowForTheirCommandsAndTurnThePage) {
  m_pFrame->ShowPage(2, 12, 0);
  // A button shows when the page has a command for it: the first page has CMD_BUTTON_1 and no
  // CMD_BUTTON_2. Its rows give no label, so the text checked below comes from the client.
  EXPECT_TRUE(Shown(Balloon().GetButton(0)));
  EXPECT_FALSE(Shown(Balloon().GetButton(1)));
  EXPECT_EQ(Balloon().GetButton(0)->Text(), u"ＯＫ");
  Notify(4, CGWVimmickBalloonFrame::kButtonId + 1);  // no command 2: nothing
  EXPECT_EQ(m_pFrame->GetPageIndex(), 0);
  Notify(4, CGWVimmickBalloonFrame::kButtonId);
  EXPECT_EQ(m_pFrame->GetPageIndex(), 1);
  // A page turned by a command keeps the requester, so the report for the new page still carries
  // 2.
  EXPECT_EQ(m_pFrame->GetRequester(), 2u);
  EXPECT_EQ(m_Host.reports.back(), "shown 2,12,1");
}

TEST_F(VimmickFrame, TheMinimiseButtonHidesTheBalloonAndAClickOnTheFigureBringsItBack) {
  m_pFrame->ShowPage(2, 12, 0);
  Notify(4, CGWVimmickBalloonFrame::kMinimizeId);
  // State 2 is a minimised page: it is still the open page, but its balloon is hidden. State 1 is
  // a page on show, and 0 is no page.
  EXPECT_EQ(m_pFrame->GetPageState(), 2);
  EXPECT_FALSE(Shown(&Balloon()));
  const RECT& c = m_pFrame->ClientRectScreen();
  m_pFrame->OnButtonUp(1, 0, c.left + 10, c.top + 50);  // outside the figure's body
  EXPECT_EQ(m_pFrame->GetPageState(), 2);
  // The same height as the click before, but 50 pixels in from the left instead of 10, which lies
  // on the body. Together the two clicks pin the hit test to the figure and not to the window's
  // rectangle.
  m_pFrame->OnButtonUp(1, 0, c.left + 50, c.top + 50);
  EXPECT_EQ(m_pFrame->GetPageState(), 1);
  EXPECT_TRUE(Shown(&Balloon()));
}

TEST_F(VimmickFrame, AClickOnTheFigureWithNoPageAsksForTheMenu) {
  m_Host.listed = {21, 22};
  const RECT& c = m_pFrame->ClientRectScreen();
  m_pFrame->OnButtonUp(1, 0, c.left + 10, c.top + 50);
  EXPECT_EQ(m_pFrame->GetQueueSize(), 0u);
  // With no page open, a click on the body queues a request instead of showing something itself,
  // so the menu appears on the next frame, for requester 1.
  m_pFrame->OnButtonUp(1, 0, c.left + 40, c.top + 20);
  ASSERT_EQ(m_pFrame->GetQueueSize(), 1u);
  Frames(1);
  // No file holds page 1000: the built-in menu.
  EXPECT_EQ(m_Host.reports, (Strings{"shown 1,1000,0"}));
  EXPECT_EQ(Balloon().GetLayoutKind(), 7);
  EXPECT_EQ(Balloon().GetMenu()->GetChoiceCount(), 3);
  RECT rc;
  Balloon().GetWindowRect(&rc);
  EXPECT_EQ(rc.right - rc.left, 160);
  // The support choice turns to page file 1001, which is missing: 1004, missing too.
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 1);
  EXPECT_EQ(m_Host.reports.back(), "end 0,0");
}

TEST_F(VimmickFrame, TheManualChoiceAsksFirstInFullScreen) {
  m_pFrame->ShowPage(1, 1000, 0);
  // In full screen the choice opens nothing yet. It leaves confirm 6 pending, and the web page
  // waits for the answer.
  m_Host.fullScreen = true;
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 0);
  EXPECT_EQ(m_pFrame->GetPendingConfirm(), 6);
  EXPECT_TRUE(m_Host.webPages.empty());
  // Answer 2 drops the pending confirm without opening the page; answer 3, further down, opens web
  // page 0. The menu stays usable after either, which is why the same choice can be sent again.
  Notify(85, CGWVimmickFrame::kConfirmId, 2);
  EXPECT_EQ(m_pFrame->GetPendingConfirm(), 0);
  EXPECT_TRUE(m_Host.webPages.empty());
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 0);
  Notify(85, CGWVimmickFrame::kConfirmId, 3);
  EXPECT_EQ(m_Host.webPages, (std::vector<int32_t>{0}));
  m_Host.fullScreen = false;
  Notify(4, CGWVimmickBalloonFrame::kMenuId, 0);
  EXPECT_EQ(m_Host.webPages, (std::vector<int32_t>{0, 0}));
}

TEST_F(VimmickFrame, TimedEventsFireOnTheirFrames) {
  // The numbers of a timer row are delay, interval and repeat count. Delay 0 fires on frame 1 and
  // delay 4 on frame 5. Interval 10 leaves ten frames between two firings, so the first timer
  // fires on frames 1, 12 and 23, and after its three times it stops: the 40 frames run past frame
  // 34, where a fourth would fall.
  Page(20, {{u"PAGE", u"", u"1", u"1"},
            {u"TIMEREVENT", u"TIMERID_VIMMICK_ANIME1", u"0", u"10", u"3", u"EXEC_HELP", u"9"},
            {u"TIMEREVENT", u"TIMERID_VIMMICK_ANIME2", u"4", u"0", u"0", u"EXEC_HELP", u"4"}});
  m_pFrame->ShowPage(1, 20, 0);
  std::vector<int> fired;
  for (int frame = 1; frame <= 40; ++frame) {
    const size_t before = m_Host.webPages.size();
    Frames(1);
    // Frame and web page are packed into one number: 1209 is page 9 on frame 12.
    for (size_t n = before; n < m_Host.webPages.size(); ++n) fired.push_back(frame * 100 + m_Host.webPages[n]);
  }
  EXPECT_EQ(fired, (std::vector<int>{109, 504, 1209, 2309}));
}

TEST_F(VimmickFrame, ATimerThatTurnsThePageEndsTheFramesTimers) {
  Page(20, {{u"PAGE", u"", u"1", u"1"},
            {u"TIMEREVENT", u"TIMERID_PAGECHANGE", u"2", u"0", u"0", u"EXEC_PAGECHANGE", u"12", u"0"},
            {u"TIMEREVENT", u"TIMERID_VIMMICK_ANIME1", u"2", u"0", u"0", u"EXEC_HELP", u"3"}});
  // Both timers have delay 2 and so fall due on the same frame, 3. The page change runs first, and
  // the other timer's page is gone by then, so its web page must not be asked for.
  m_pFrame->ShowPage(1, 20, 0);
  Frames(5);
  EXPECT_EQ(m_pFrame->GetPageFile(), 12);
  EXPECT_TRUE(m_Host.webPages.empty());
}

TEST_F(VimmickFrame, ACheckOnlyPageHidesTheFrameAndItsCommandsStillFire) {
  CGWButtonCtrl status;
  ASSERT_TRUE(status.Create(&Ui(), u"status", 0, 0, 10, 10, 0x2, 0, nullptr, nullptr, 20, 0, 0));
  // The host finds the status window under id 20. The command watches whether that window is
  // shown, so nothing happens until the ShowWindow below.
  m_Host.windows[20] = &status;
  Page(30, {{u"PAGE", u"", u"1", u"1"},
            {u"LAYOUT", u"CHECKONLY"},
            {u"COMMAND", u"CMD_OPEN_STATUSWND", u"EXEC_PAGECHANGE", u"12", u"1"}});
  m_pFrame->ShowPage(4, 30, 0);
  // The frame is hidden, yet its commands must still be checked each frame, or this page could not
  // be left.
  EXPECT_FALSE(Shown(m_pFrame));
  Frames(3);
  EXPECT_EQ(m_pFrame->GetPageFile(), 30);
  status.ShowWindow(GW_SW_NORMAL);
  Frames(1);
  EXPECT_EQ(m_pFrame->GetPageFile(), 12);
  EXPECT_EQ(m_pFrame->GetRequester(), 4u);
  // The window lives on this test's stack, so it is destroyed here, before the fixture takes down
  // the rest.
  status.DestroyWindow();
}

TEST_F(VimmickFrame, TalkCommandsCountOnlyLinesSaidWhileThePageIsOpen) {
  // This line was said before the page opened. Opening the page must discard it, or the command
  // would fire on the first frame.
  m_Host.spoke = true;
  Page(31, {{u"PAGE", u"", u"1", u"1"}, {u"COMMAND", u"CMD_TALK_OK", u"EXEC_HELP", u"2"}});
  m_pFrame->ShowPage(1, 31, 0);
  Frames(2);
  EXPECT_TRUE(m_Host.webPages.empty());
  m_Host.spoke = true;
  Frames(1);
  EXPECT_EQ(m_Host.webPages, (std::vector<int32_t>{2}));
}

TEST_F(VimmickFrame, WindowMenuChoices) {
  Notify(6, 10000);
  Notify(6, 10001);
  m_Host.helpOpen = true;
  // The same menu id toggles the help: closed, it opens page 0; open, it closes it.
  Notify(6, 10001);
  Notify(6, 10004);
  EXPECT_EQ(m_Host.webPages, (std::vector<int32_t>{0}));
  EXPECT_EQ(m_Host.help, (Strings{"open 0 80,60,640,480", "close"}));
  EXPECT_EQ(m_pFrame->GetLayer(0)->GetCurrentId(), 3);
}

TEST_F(VimmickFrame, UrlActionsOpenOrCloseTheHelpPages) {
  Page(32, {{u"PAGE", u"", u"1", u"1"},
            {u"COMMAND", u"CMD_BUTTON_1", u"EXEC_URL", u"1"},
            {u"COMMAND", u"CMD_BUTTON_2", u"EXEC_URL"}});
  m_pFrame->ShowPage(1, 32, 0);
  Notify(4, CGWVimmickBalloonFrame::kButtonId);
  // An EXEC_URL without a parameter opens help page 0.
  Notify(4, CGWVimmickBalloonFrame::kButtonId + 1);
  m_Host.helpOpen = true;
  // With the help open, the button that opened page 1 closes it instead.
  Notify(4, CGWVimmickBalloonFrame::kButtonId);
  EXPECT_EQ(m_Host.help, (Strings{"open 1 80,60,640,480", "open 0 80,60,640,480", "close"}));
}

TEST_F(VimmickFrame, ClosingKeepsAnOpenPageAndClosesAnEmptyFrame) {
  m_pFrame->ShowPage(1, 12, 0);
  m_pFrame->OnClose();
  EXPECT_TRUE(Shown(m_pFrame));
  EXPECT_EQ(m_pFrame->GetPageState(), 1);
  // Once the page itself is closed, the same OnClose hides the frame.
  m_pFrame->ShowPage(1, -1, 0);
  m_pFrame->OnClose();
  EXPECT_FALSE(Shown(m_pFrame));
}

TEST_F(VimmickFrame, TheIdleRoutineKeepsItsTimings) {
  m_pFrame->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(m_pFrame->GetLayer(1)->GetCurrentId(), 1);
  // The overlay gains 4.25 a frame: 250.75 after 59 frames and exactly 255 after 60. The swap then
  // follows one frame later, which is why the test steps singly around frame 60.
  Frames(59);
  EXPECT_EQ(m_pFrame->GetLayer(1)->GetCurrentId(), 1);  // alpha 59 x 4.25 below 255
  Frames(1);  // frame 60: the overlay reaches 255 at the frame's end
  EXPECT_EQ(m_pFrame->GetLayer(0)->GetCurrentId(), 0);
  Frames(1);  // frame 61: the layers swap, pose 1 shows
  EXPECT_EQ(m_pFrame->GetLayer(0)->GetCurrentId(), 1);
  EXPECT_EQ(m_pFrame->GetCurrentPose(), 1);
  // 61 + 509 = 570, the last frame at full alpha. Stepping to the edge and then by one catches a
  // timer that is a single frame off.
  Frames(509);  // frame 570
  EXPECT_FLOAT_EQ(m_pFrame->GetColour(0)[3], 255.0f);
  Frames(1);  // frame 571: the fade-out starts
  EXPECT_LT(m_pFrame->GetColour(0)[3], 255.0f);
  EXPECT_EQ(m_pFrame->GetLayer(1)->GetCurrentId(), 0);
  Frames(29);  // frame 600
  EXPECT_EQ(m_pFrame->GetLayer(1)->GetCurrentId(), 0);
  Frames(1);  // frame 601: step A shows pose 2, 5 or 3 on the overlay
  const int32_t p = m_pFrame->GetLayer(1)->GetCurrentId();
  EXPECT_TRUE(p == 2 || p == 5 || p == 3) << p;
  // A page stops the routine.
  m_pFrame->ShowPage(1, 12, 0);
  // A slot left active would let the idle routine change the pose under the open page.
  for (int slot = 0; slot < kVimmickTimerSlots; ++slot) EXPECT_FALSE(m_pFrame->GetTimer(slot).m_bActive);
}

TEST_F(VimmickFrame, HidingWithAPageMinimisesIt) {
  m_pFrame->ShowPage(1, 12, 0);
  // With a page open, a request to hide the frame hides the balloon alone; the figure stays as the
  // way back to the page.
  m_pFrame->ShowWindow(GW_SW_HIDE);
  EXPECT_TRUE(Shown(m_pFrame));
  EXPECT_FALSE(Shown(&Balloon()));
  EXPECT_EQ(m_pFrame->GetPageState(), 2);
}

TEST_F(VimmickFrame, TheFrameStaysRightOfItsBalloon) {
  m_pFrame->ShowPage(1, 12, 0);
  RECT balloon;
  Balloon().GetWindowRect(&balloon);
  const int bw = balloon.right - balloon.left;
  m_pFrame->SetWindowPosScreen(10, 300, 0, 0, GW_SWP_NOSIZE);
  // At x 10 the balloon would not fit on the left, so the frame is pushed right to the balloon's
  // width, which puts the balloon's left edge at 0.
  EXPECT_EQ(m_pFrame->WindowRect().left, bw);
  Balloon().GetWindowRect(&balloon);
  EXPECT_EQ(balloon.right, m_pFrame->WindowRect().left);
  EXPECT_EQ(balloon.bottom, m_pFrame->WindowRect().bottom);
}

}  // namespace
