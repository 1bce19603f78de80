// The UI system without input: focus and its refusals, activation and the
// front order, the deferred-destroy list, the window under a point with
// popups, and the window rectangle of a client rectangle.
#include "UiTestWindows.h"

#include <gtest/gtest.h>

using uitest::LogWindow;

namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class UISystemTest : public ::testing::Test, public uitest::UiFixture {};

TEST_F(UISystemTest, FocusGoesOnlyToLiveWindows) {
  LogWindow* a = Make("a", nullptr, {0, 0, 10, 10}, GWS_VISIBLE);
  LogWindow never("n", &m_log);
  Ui().SetFocus(a);
  Ui().SetFocus(&never);
  EXPECT_EQ(Ui().GetFocus(), nullptr);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a:setfocus", "a:killfocus"}));
  // With queries on, a focus window that refuses keeps the focus through activation.
  LogWindow* b = Make("b", nullptr, {0, 0, 10, 10}, GWS_VISIBLE);
  Ui().SetFocus(a);
  a->m_queryAnswer = GW_RESULT_FAIL;
  Ui().m_bFocusNoQuery = false;
  Ui().ActivateWindow(b);
  EXPECT_EQ(Ui().GetActiveWindow(), b);
  EXPECT_EQ(Ui().GetFocus(), a);
  Ui().m_bFocusNoQuery = true;
  Ui().ActivateWindow(b);
  EXPECT_EQ(Ui().GetFocus(), b) << "activation skips the query by default";
}

TEST_F(UISystemTest, ActivationBringsTheWindowAndItsAncestorsToTheFront) {
  LogWindow* a = Make("a", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* a1 = Make("a1", a, {0, 0, 10, 10}, GWS_VISIBLE);
  Make("a2", a, {0, 0, 10, 10}, GWS_VISIBLE);
  LogWindow* b = Make("b", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  Ui().ActivateWindow(b);
  m_log.clear();
  Ui().ActivateWindow(a1);
  EXPECT_EQ(Desktop()->GetChildren().front(), a);
  EXPECT_EQ(a->GetChildren().front(), a1);
  EXPECT_EQ(Ui().GetActiveWindow(), a);
  EXPECT_EQ(Ui().GetFocus(), a1);
  EXPECT_EQ(m_log, (std::vector<std::string>{"b:deactivate", "a:activate", "b:killfocus", "a1:setfocus"}));
  EXPECT_TRUE(Ui().IsInActiveWindow(a1));
  EXPECT_FALSE(Ui().IsInActiveWindow(b));
  // Focus inside the active window stays when the window itself is activated again.
  Ui().ActivateWindow(a);
  EXPECT_EQ(Ui().GetFocus(), a1);
  Ui().ActivateWindow(nullptr);
  EXPECT_EQ(Ui().GetActiveWindow(), Desktop());
  EXPECT_EQ(Ui().GetFocus(), Desktop());
}

TEST_F(UISystemTest, DestroyedFocusMovesToTheParent) {
  LogWindow* frame = Make("f", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* edit = Make("e", frame, {0, 0, 10, 10}, GWS_VISIBLE);
  Ui().SetFocus(edit);
  edit->DestroyWindow();
  EXPECT_EQ(Ui().GetFocus(), frame);
  // The focus of a window destroyed with its parent goes to no window.
  LogWindow* edit2 = Make("e2", frame, {0, 0, 10, 10}, GWS_VISIBLE);
  Ui().SetFocus(edit2);
  frame->DestroyWindow();
  EXPECT_EQ(Ui().GetFocus(), nullptr);
}

TEST_F(UISystemTest, DeferredDestroyKeepsOnlyTheOutermostWindow) {
  LogWindow* p = Make("p", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* c = Make("c", p, {0, 0, 10, 10}, GWS_VISIBLE);
  LogWindow* other = Make("o", nullptr, {0, 0, 10, 10}, GWS_VISIBLE);
  Ui().DestroyWindowLater(c);
  Ui().DestroyWindowLater(p);
  Ui().DestroyWindowLater(c);
  EXPECT_TRUE(Ui().IsDestroyPending(c));
  EXPECT_FALSE(Ui().IsDestroyPending(other));
  m_log.clear();
  Ui().DestroyPendingWindows();
  EXPECT_EQ(m_log, (std::vector<std::string>{"p:destroy", "c:destroy", "c:ncdestroy", "p:ncdestroy"}));
  // A queued window destroyed at once leaves the list.
  Ui().DestroyWindowLater(other);
  EXPECT_TRUE(Ui().DestroyWindowNow(other));
  EXPECT_FALSE(Ui().IsDestroyPending(other));
  EXPECT_TRUE(Ui().DestroyWindowNow(nullptr));
}

TEST_F(UISystemTest, QueuedWindowDestroyedWithItsParentLeavesTheList) {
  LogWindow* p = Make("p", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* c = Make("c", p, {0, 0, 10, 10}, GWS_VISIBLE);
  c->EnableUpdate(true);
  Ui().DestroyWindowLater(c);
  p->DestroyWindow();
  EXPECT_FALSE(Ui().IsDestroyPending(c));
  Ui().DestroyPendingWindows();  // the sanitizer reports a use of the gone window
  Ui().UpdateWindows();
  EXPECT_FALSE(c->IsInUpdateList());
}

TEST_F(UISystemTest, PopupsInATopLevelTreeAreFoundFirst) {
  LogWindow* a = Make("a", nullptr, {0, 0, 200, 200}, GWS_VISIBLE);
  LogWindow* inner = Make("i", a, {10, 10, 50, 50}, GWS_VISIBLE);
  // A popup of a's tree reaching outside a: not clipped by its parent.
  LogWindow* popup = Make("pop", inner, {100, 100, 300, 300}, GWS_VISIBLE | GWS_POPUP);
  const POINT outsideA{250, 250}, inA{150, 150};
  EXPECT_EQ(Ui().PickWindow(&outsideA), popup);
  EXPECT_EQ(Ui().PickWindow(&inA), popup);
  popup->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(Ui().PickWindow(&inA), a);
  EXPECT_EQ(Ui().PickWindow(&outsideA), Desktop());
}

TEST_F(UISystemTest, WindowRectangleOfAClientRectangle) {
  struct Case {
    uint32_t style, exStyle;
    bool bars;
    RECT expected;
  } cases[] = {
      {GWS_BORDER | GWS_CAPTION, 0, false, {92, 69, 308, 208}},
      {GWS_BORDER | GWS_STATUSBAR | GWS_FACESTRIP, 0, true, {92, 76, 308, 231}},
      {GWS_STATUSBAR, 0, false, {100, 100, 300, 200}},
      {0, GWS_EX_INNERBORDER, false, {97, 97, 303, 203}},
  };
  for (const Case& c : cases) {
    RECT rc{100, 100, 300, 200};
    EXPECT_TRUE(Ui().AdjustWindowRect(&rc, c.style, c.exStyle, c.bars));
    EXPECT_TRUE(SameRect(rc, c.expected)) << std::hex << c.style;
  }
  LogWindow* w = Make("w", nullptr, {700, 500, 900, 700}, GWS_VISIBLE);
  w->SetWindowPosScreen(700, 500, 200, 200, GW_SWP_NOKEEPONSCREEN);
  EXPECT_TRUE(Ui().KeepOnScreen(w));
  EXPECT_TRUE(SameRect(w->WindowRect(), RECT{600, 400, 800, 600}));
  EXPECT_FALSE(Ui().KeepOnScreen(nullptr));
}

}  // namespace

namespace {

// The main window's cursor when the UI system starts is kept, and put back
// when it ends whatever the run set meanwhile.
TEST(UISystemCursor, TheMainWindowsCursorOfInitComesBackAtTerm) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, wait);
  SetCursor(arrow);
  CAnimCursorManager cursors;
  CGWUISystem ui(800, 600);
  auto* desktop = new CGWScreen;
  desktop->InitScreenWindow(&ui, 0, 0, 800, 600, GWS_INPUTPASS);
  ASSERT_TRUE(ui.Init(&cursors, desktop));
  EXPECT_EQ(GetCursor(), arrow);
  SetCursor(wait);
  ui.Term();
  EXPECT_EQ(GetCursor(), arrow);
  SetCursor(nullptr);
}

}  // namespace
