// The tooltip machine driven by the scripted mouse and the test clock through
// the UI system's per-frame input: hover, query, show, the record's delay and
// duration, expiry until the mouse moves, and the ways a tooltip is taken away.
#include "UiInputFixture.h"

#include <CGWToolTipCtrl.h>
#include <CGWToolTipInfo.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using uitest::LogWindow;

// A window with tooltip hover that logs the tooltip events it gets and shows
// its record when asked to.
class TipWindow : public LogWindow {
 public:
  using LogWindow::LogWindow;
  int OnToolTip(int event, uint32_t, CGWBase*) override {
    m_events.push_back(event);
    if (event == CGWUISystem::kToolTipShow) GetUISystem()->ShowToolTip(&m_info);
    return event == CGWUISystem::kToolTipQuery ? m_hasTip : 0;
  }
  std::vector<int> m_events;
  int m_hasTip = 1;
  CGWToolTipInfo m_info;
};

class ToolTip : public uitest::UiInputFixture {
 protected:
  TipWindow* MakeTip(RECT rc, uint32_t style = GWS_OVERLAPPED | GWS_VISIBLE | GWS_TOOLTIPHOVER) {
    m_tips.push_back(std::make_unique<TipWindow>("tip", &m_log));
    TipWindow* w = m_tips.back().get();
    EXPECT_TRUE(w->Create(&Ui(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, style, 0,
                          nullptr, nullptr, 0, 0, 0));
    return w;
  }
  int State() { return Ui().GetToolTipState(); }
  bool Shown() { return Ui().GetToolTipCtrl()->IsShown(); }
  // The mouse rests at pt until the machine has shown the tooltip: the hover frame, then 50 ms later.
  void HoverUntilShown(POINT pt) {
    FrameAt(pt, 16);
    ASSERT_EQ(State(), CGWUISystem::kToolTipHover);
    FrameAt(pt, 49);
    ASSERT_EQ(State(), CGWUISystem::kToolTipHover);
    FrameAt(pt, 1);
    ASSERT_EQ(State(), CGWUISystem::kToolTipShown);
  }

  // Destroyed before the fixture's tree goes.
  void TearDown() override { Ui().Term(); }

  std::vector<std::unique_ptr<TipWindow>> m_tips;
  LogWindow* m_other = nullptr;
};

TEST_F(ToolTip, ShownAfterTheDelayTakenAwayAfterTheDurationAndBackOnlyWhenTheMouseMoves) {
  TipWindow* w = MakeTip({100, 100, 300, 300});
  HoverUntilShown({150, 150});
  EXPECT_EQ(w->m_events, (std::vector<int>{2, 3}));
  EXPECT_EQ(Ui().GetToolTipTarget(), w);
  EXPECT_EQ(Ui().GetToolTipCtrl()->GetOwner(), w);
  EXPECT_EQ(Desktop()->GetChildren().front(), Ui().GetToolTipCtrl());
  // Drawn once the record's delay (250 ms) has passed since it was handed over.
  FrameAt({150, 150}, 250);
  EXPECT_FALSE(Shown());
  FrameAt({150, 150}, 1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(w->m_events.back(), 4);  // the shown target hears of every mouse report
  // Gone 2250 ms after the state became shown, and it stays gone while the mouse rests.
  FrameAt({150, 150}, 1998);
  EXPECT_TRUE(Shown());
  FrameAt({150, 150}, 1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(State(), CGWUISystem::kToolTipExpire);
  FrameAt({150, 150}, 1000);
  EXPECT_EQ(State(), CGWUISystem::kToolTipExpire);
  // A move hides it (the target hears 6), and the next report starts a new hover.
  w->m_events.clear();
  FrameAt({151, 150});
  EXPECT_EQ(w->m_events, (std::vector<int>{6}));
  EXPECT_EQ(State(), CGWUISystem::kToolTipNone);
  FrameAt({151, 150});
  EXPECT_EQ(State(), CGWUISystem::kToolTipHover);
}

TEST_F(ToolTip, HoverRestartsWhenTheMouseMovesAndAWindowWithoutATipIsAskedAgain) {
  TipWindow* w = MakeTip({100, 100, 300, 300});
  FrameAt({150, 150}, 16);
  FrameAt({151, 150}, 49);  // moved: the machine resets
  EXPECT_EQ(State(), CGWUISystem::kToolTipNone);
  FrameAt({151, 150}, 1);  // and this report hovers again from now
  FrameAt({151, 150}, 49);
  EXPECT_EQ(State(), CGWUISystem::kToolTipHover);
  w->m_hasTip = 0;
  FrameAt({151, 150}, 1);
  EXPECT_EQ(w->m_events, (std::vector<int>{2}));
  EXPECT_EQ(State(), CGWUISystem::kToolTipNone);
  EXPECT_FALSE(Shown());
}

TEST_F(ToolTip, TakenAwayByAnotherWindowByACaptureAndSilentlyByTheTargetsDestruction) {
  struct Case {
    const char* name;
    std::function<void(TipWindow*)> act;
    std::vector<int> events;  // what the target hears after being shown
  };
  const Case cases[] = {
      {"mouse over a plain window", [this](TipWindow*) { FrameAt({450, 150}); }, {6}},
      {"capture by another window",
       [this](TipWindow*) {
         Ui().SetCapture(m_other);
         FrameAt({150, 150});
       },
       {6}},
      {"target destroyed", [](TipWindow* w) { w->DestroyWindow(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TipWindow* w = MakeTip({100, 100, 300, 300});
    m_other = Make("plain", nullptr, {400, 100, 500, 300}, GWS_OVERLAPPED | GWS_VISIBLE);
    HoverUntilShown({150, 150});
    FrameAt({150, 150}, 251);
    ASSERT_TRUE(Shown());
    w->m_events.clear();
    c.act(w);
    EXPECT_EQ(w->m_events, c.events);
    EXPECT_EQ(State(), CGWUISystem::kToolTipNone);
    EXPECT_EQ(Ui().GetToolTipTarget(), nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Ui().GetToolTipCtrl()->GetOwner(), Desktop());
    Ui().ReleaseCapture();
    if (w->IsCreated()) w->DestroyWindow();
    m_other->DestroyWindow();
  }
}

TEST_F(ToolTip, ARecordsZeroColoursAndTimingsKeepThePreviousTooltipsValues) {
  CGWToolTipCtrl* tip = Ui().GetToolTipCtrl();
  CGWToolTipInfo first;
  first.Set(7, 0, 0, 0, 0, u"first", 0xFF112233, 0xFF445566, 400, 900, 0);
  tip->SetInfo(&first);
  CGWToolTipInfo zero;
  zero.m_dwBackColor = zero.m_dwTextColor = zero.m_dwDelay = zero.m_dwDuration = 0;
  zero.m_strText = u"second";
  tip->SetInfo(&zero);
  const CGWToolTipInfo& now = tip->GetInfo();
  EXPECT_EQ(now.m_strText, u"second");
  EXPECT_EQ(now.m_dwBackColor, 0xFF112233u);
  EXPECT_EQ(now.m_dwTextColor, 0xFF445566u);
  EXPECT_EQ(now.m_dwDelay, 400u);
  EXPECT_EQ(now.m_dwDuration, 900u);
  EXPECT_EQ(now.m_dwStartTime, timeGetTime());
  // A fresh record carries the defaults.
  const CGWToolTipInfo defaults;
  EXPECT_EQ(defaults.m_dwBackColor, 0xFFF0F080u);
  EXPECT_EQ(defaults.m_dwTextColor, 0xFF1C1C1Cu);
  EXPECT_EQ(defaults.m_dwDelay, 250u);
  EXPECT_EQ(defaults.m_dwDuration, 2000u);
}

}  // namespace
