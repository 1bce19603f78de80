// The UI system's per-frame input on the headless host: the window under the
// mouse, capture, activation and the front order, bubbling to the parent,
// right clicks, modal windows, blocked input, the wheel, keys to the focus,
// and windows closed during a handler destroyed at the end of the frame.
#include "UiInputFixture.h"

#include <gtest/gtest.h>

using uitest::LogWindow;

namespace {

using UISystemInputTest = uitest::UiInputFixture;
using uitest::MouseWindow;

TEST_F(UISystemInputTest, ClickActivatesBringsToFrontAndReachesTheClientHandler) {
  MouseWindow* a = MakeMouse("a", nullptr, {100, 100, 300, 300});
  MouseWindow* b = MakeMouse("b", nullptr, {200, 200, 400, 400});
  // A newly created top-level window goes in front of its older siblings, so b starts ahead of a
  // and the click has an order to change.
  ASSERT_EQ(Desktop()->GetChildren().front(), b);
  // The point lies in a alone, b starting at 200,200. Handlers get client coordinates: 150 - 100 =
  // 50 and 120 - 100 = 20.
  const uint32_t flags = Click(150, 120);
  EXPECT_EQ(a->m_events, (std::vector<std::string>{"down 1 50,20", "up 1 50,20"}));
  EXPECT_TRUE(b->m_events.empty());
  EXPECT_EQ(Desktop()->GetChildren().front(), a);
  EXPECT_EQ(Ui().GetActiveWindow(), a);
  EXPECT_EQ(Ui().GetFocus(), a);
  // Compared whole, so a stray capture or modal flag would fail here too.
  EXPECT_EQ(flags, CGWUISystem::kInputFocus | CGWUISystem::kInputConsumed);
  // In the overlap the front window now gets the press.
  Click(250, 250);
  // 250,250 is inside both windows; a's second down and up pair makes four events, and would have
  // gone to b before the first click.
  EXPECT_EQ(a->m_events.size(), 4u);
  // The mouse-move handler runs every frame, also when the mouse rests.
  const int moves = a->m_moves;
  Frame();
  Frame();
  EXPECT_EQ(a->m_moves, moves + 2);
  // The mouse still rests at 250, which is 250 - 100 = 150 in a's client area.
  EXPECT_EQ(a->m_lastMove.x, 150);
}

TEST_F(UISystemInputTest, UnhandledEventsBubbleToTheParentButNotTheDesktop) {
  MouseWindow* frame = MakeMouse("f", nullptr, {100, 100, 300, 300});
  // The child's rectangle is relative to its parent, so it starts at 110,110 on the screen. A
  // click at 120,120 is 10,10 to the child and 20,20 to the frame: the point is converted again
  // for each window it bubbles to.
  MouseWindow* child = MakeMouse("c", frame, {10, 10, 60, 60});
  child->m_answer = 0;
  Click(120, 120);
  EXPECT_EQ(child->m_events, (std::vector<std::string>{"down 1 10,10", "up 1 10,10"}));
  EXPECT_EQ(frame->m_events, (std::vector<std::string>{"down 1 20,20", "up 1 20,20"}));
  // Now both windows answer 0, and the desktop above them does not count as a taker.
  frame->m_answer = 0;
  EXPECT_FALSE(Click(120, 120) & CGWUISystem::kInputConsumed);
  // The child still answers 0, so the frame's answer decides the flag.
  frame->m_answer = GW_RESULT_PASS;
  EXPECT_FALSE(Click(120, 120) & CGWUISystem::kInputConsumed) << "an answer of 2 consumes nothing";
}

TEST_F(UISystemInputTest, CaptureTakesEveryMouseEventWhereverTheMouseIs) {
  MouseWindow* a = MakeMouse("a", nullptr, {100, 100, 200, 200});
  MouseWindow* b = MakeMouse("b", nullptr, {300, 300, 400, 400});
  Ui().SetCapture(a);
  // The point is inside b, yet a gets it as 350 - 100 = 250, beyond its own 100 x 100 size.
  // Handlers under capture must accept such coordinates.
  const uint32_t flags = Click(350, 350);
  EXPECT_TRUE(b->m_events.empty());
  EXPECT_EQ(a->m_events, (std::vector<std::string>{"down 1 250,250", "up 1 250,250"}));
  EXPECT_TRUE(flags & CGWUISystem::kInputCapture);
  // Hiding the capture window releases the capture.
  a->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(Ui().GetCapture(), nullptr);
  // Just the tail is compared, which leaves out what the click logged. The capture goes before the
  // focus.
  EXPECT_EQ(std::vector<std::string>(m_log.end() - 2, m_log.end()),
            (std::vector<std::string>{"a:capturelost", "a:killfocus"}));
}

TEST_F(UISystemInputTest, RightClickOpensTheContextMenuOnlyWhenHandled) {
  MouseWindow* w = MakeMouse("w", nullptr, {100, 100, 200, 200});
  Click(150, 150, 1);
  EXPECT_EQ(w->m_events.back(), "menu 0 150,150") << "screen coordinates";
  w->m_events.clear();
  w->m_answer = GW_RESULT_PASS;
  Click(150, 150, 1);
  // The number after down and up is a button mask: 1 left, 2 right, 3 both. A passed right click
  // still delivers both events but no menu entry.
  EXPECT_EQ(w->m_events, (std::vector<std::string>{"down 2 50,50", "up 2 50,50"}));
  // Left and right released together are no right click.
  w->m_answer = 1;
  w->m_events.clear();
  // Both buttons change before the one Frame, so they arrive as a single event with mask 3; the
  // releases below are paired the same way.
  m_input.Button(0, true);
  m_input.Button(1, true);
  Frame();
  m_input.Button(0, false);
  m_input.Button(1, false);
  Frame();
  EXPECT_EQ(w->m_events, (std::vector<std::string>{"down 3 50,50", "up 3 50,50"}));
}

TEST_F(UISystemInputTest, ModalWindowTakesClicksAndActivation) {
  MouseWindow* other = MakeMouse("o", nullptr, {0, 0, 100, 100});
  MouseWindow* modal = MakeMouse("m", nullptr, {300, 300, 400, 400}, GWS_VISIBLE | GWS_MODAL);
  // 50,50 lies inside the other window, which would take the click and the activation if no modal
  // window were up.
  const uint32_t flags = Click(50, 50);
  EXPECT_TRUE(other->m_events.empty());
  EXPECT_TRUE(modal->m_events.empty()) << "a point outside the modal window takes its non-client path";
  EXPECT_EQ(Ui().GetActiveWindow(), modal);
  EXPECT_TRUE(flags & CGWUISystem::kInputModal);
  modal->DestroyWindow();
  EXPECT_FALSE(Ui().HasModal());
}

TEST_F(UISystemInputTest, BlockedInputGoesToTheDesktopAndDropsTheCapture) {
  MouseWindow* w = MakeMouse("w", nullptr, {100, 100, 200, 200});
  Ui().SetCapture(w);
  m_input.MoveTo(150, 150);
  m_input.Button(0, true);
  m_input.Step();
  // ProcessInput is called directly to pass true for blocked input. The press is over w and w
  // holds the capture, so either would otherwise have brought it the event.
  EXPECT_FALSE(Ui().ProcessInput(m_input.Mapper(), true, 0) & CGWUISystem::kInputConsumed);
  EXPECT_TRUE(w->m_events.empty());
  EXPECT_EQ(Ui().GetCapture(), nullptr);
}

TEST_F(UISystemInputTest, WheelGoesToTheWindowUnderTheMouse) {
  MouseWindow* frame = MakeMouse("f", nullptr, {100, 100, 300, 300});
  // The child sits at the frame's client origin, so 110,110 is 10,10 in both windows.
  MouseWindow* child = MakeMouse("c", frame, {0, 0, 50, 50});
  child->m_answer = 0;
  m_input.MoveTo(110, 110);
  m_input.Wheel(120);
  Frame();
  EXPECT_EQ(child->m_events, (std::vector<std::string>{"wheel 120 10,10"}));
  EXPECT_EQ(frame->m_events, (std::vector<std::string>{"wheel 120 10,10"}));
}

TEST_F(UISystemInputTest, KeysGoToTheFocusAndBubbleBelowTheDesktop) {
  LogWindow* frame = Make("f", nullptr, {100, 100, 300, 300}, GWS_VISIBLE);
  LogWindow* edit = Make("e", frame, {0, 0, 50, 20}, GWS_VISIBLE);
  Ui().SetFocus(edit);
  m_log.clear();
  m_input.Key(DIK_DOWN, true);
  Frame();
  // The logged number is the UI's own key code, not the DIK value: the down arrow arrives as 15,
  // return as 13 and escape as 4.
  EXPECT_EQ(m_log, (std::vector<std::string>{"e:key15", "f:key15"}));
  m_input.Key(DIK_DOWN, false);
  // A handler that moves the focus sends the later keys of the frame to the new focus.
  struct Mover : LogWindow {
    using LogWindow::LogWindow;
    int OnKeyDown(int key, uint32_t mods) override {
      // The focus moves before the base class logs the key, which is why killfocus and setfocus
      // precede m:key13 in the expected log.
      GetUISystem()->SetFocus(m_next);
      return LogWindow::OnKeyDown(key, mods);
    }
    CGWBase* m_next = nullptr;
  } mover("m", &m_log);
  mover.Create(&Ui(), nullptr, 0, 0, 10, 10, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0);
  mover.m_next = edit;
  mover.m_keyAnswer = 1;
  // An answer of 1 stops the bubbling; otherwise edit's parent would log the escape key as well.
  edit->m_keyAnswer = 1;
  Ui().SetFocus(&mover);
  m_log.clear();
  // Both keys go down in the same frame, so the second one shows whether the focus is read again
  // for each key.
  m_input.Key(DIK_RETURN, true);
  m_input.Key(DIK_ESCAPE, true);
  Frame();
  EXPECT_EQ(m_log, (std::vector<std::string>{"m:killfocus", "e:setfocus", "m:key13", "e:key4"}));
  // The mover is a local object, so its window has to leave the tree before the object goes out of
  // scope.
  mover.DestroyWindow();
}

TEST_F(UISystemInputTest, WindowClosedDuringAPressIsDestroyedAtTheEndOfTheFrame) {
  MouseWindow* w = MakeMouse("w", nullptr, {100, 100, 200, 200});
  MouseWindow* c = MakeMouse("c", w, {0, 0, 10, 10});
  // The window closes itself inside its own press handler, while the input code is still working
  // with it.
  w->m_closeOnDown = true;
  m_input.MoveTo(150, 150);
  m_input.Button(0, true);
  m_input.Step();
  // Cleared after the setup, so the log holds just what this one ProcessInput call causes, from
  // activation by the press to the destruction.
  m_log.clear();
  Ui().ProcessInput(m_input.Mapper(), false, 0);
  // The active window gives activation and focus to the desktop before its children go.
  EXPECT_EQ(m_log, (std::vector<std::string>{"w:activate", "w:setfocus", "w:destroy", "w:deactivate",
                                             "w:killfocus", "c:destroy", "c:ncdestroy", "w:ncdestroy"}));
  EXPECT_FALSE(w->IsCreated());
  EXPECT_FALSE(c->IsCreated());
  EXPECT_EQ(Ui().GetFocus(), Desktop());
  EXPECT_EQ(Ui().GetActiveWindow(), Desktop());
}

}  // namespace
