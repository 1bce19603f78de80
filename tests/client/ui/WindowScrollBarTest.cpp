// The window object's own scroll bars: made at creation for the styles that
// ask for them, laid along the client's edges, shown and hidden with the
// style bits, their values read and set through the window, moved by keys
// and the wheel, and freed with the window.
#include "NoteOwner.h"
#include "UiTestWindows.h"

#include <CGWScrollBarCtrl.h>

#include <gtest/gtest.h>

namespace {

std::string Str(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

std::string WindowRect(const CGWBase* w) {
  RECT rc;
  w->GetWindowRect(&rc);
  return Str(rc);
}

// Writes the position notifications it gets from its bars as "pos sender".
class BarWindow : public CGWBase {
 public:
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override {
    if (code == GWSBN_POSCHANGED) {
      const char* from = sender == GetScrollBarCtrl(GW_SB_VERT)   ? "v"
                         : sender == GetScrollBarCtrl(GW_SB_HORZ) ? "h"
                                                                  : "?";
      m_notes.push_back(std::to_string(int32_t(a)) + " " + from);
    }
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  std::vector<std::string> m_notes;
};

class WindowScrollBar : public ::testing::Test, public uitest::UiFixture {
 protected:
  void TearDown() override { Ui().Term(); }
  // Client area at screen (100, 50), 200 x 150.
  void Make(uint32_t style, uint32_t exStyle = 0) {
    ASSERT_TRUE(m_window.Create(&Ui(), nullptr, 100, 50, 200, 150, GWS_VISIBLE | style, exStyle, Desktop(),
                                nullptr, 0, 0, 0));
  }
  BarWindow m_window;
};

TEST_F(WindowScrollBar, CreationMakesTheBarsTheStyleAsksForAlongTheClientEdges) {
  Make(GWS_VSCROLL | GWS_HSCROLL);
  CGWScrollBarCtrl* v = m_window.GetScrollBarCtrl(GW_SB_VERT);
  CGWScrollBarCtrl* h = m_window.GetScrollBarCtrl(GW_SB_HORZ);
  ASSERT_TRUE(v != nullptr && h != nullptr);
  EXPECT_EQ(v->Text(), u"vscrollbar");
  EXPECT_EQ(h->Text(), u"hscrollbar");
  EXPECT_EQ(v->GetCtrlID(), 0x1000u);
  EXPECT_EQ(h->GetCtrlID(), 0x2000u);
  EXPECT_EQ(v->GetStyle(), 0x8024u);
  EXPECT_EQ(h->GetStyle(), 0x10024u);
  EXPECT_EQ(v->GetParent(), &m_window);
  EXPECT_EQ(v->GetOwner(), &m_window);
  EXPECT_EQ(m_window.FindChildByCtrlID(0x1000), v);
  // Inside the client area: each bar leaves the other's strip free.
  EXPECT_EQ(WindowRect(v), "284,50,300,184");
  EXPECT_EQ(WindowRect(h), "100,184,284,200");
  // The visible client area leaves the bars out; the client area itself holds them.
  RECT visible;
  m_window.GetVisibleClientRect(&visible);
  EXPECT_EQ(Str(visible), "100,50,284,184");
  EXPECT_EQ(Str(m_window.ClientRectScreen()), "100,50,300,200");
  // Resizing lays them out again.
  m_window.SetSize(300, 100);
  EXPECT_EQ(WindowRect(v), "384,50,400,134");
  EXPECT_EQ(WindowRect(h), "100,134,384,150");
  // A scroll bar with an orientation style makes no bars of its own.
  EXPECT_EQ(v->GetScrollBarCtrl(GW_SB_VERT), nullptr);
}

TEST_F(WindowScrollBar, ValuesLiveInTheBarAndBadBarArgumentsAnswerZero) {
  Make(0);
  // No bar object: no position, maximum and page -1, nothing to set.
  EXPECT_FALSE(m_window.HasScrollBar(GW_SB_VERT));
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_VERT), 0);
  EXPECT_EQ(m_window.GetScrollMax(GW_SB_VERT), -1);
  EXPECT_EQ(m_window.GetScrollPage(GW_SB_VERT), -1);
  m_window.SetScrollRange(GW_SB_VERT, 0, 10);
  EXPECT_FALSE(m_window.HasScrollBar(GW_SB_VERT));
  ASSERT_TRUE(m_window.CreateScrollBar(GW_SB_VERT));
  EXPECT_TRUE(m_window.GetStyle() & GWS_VSCROLL);
  EXPECT_TRUE(m_window.HasScrollBar(GW_SB_VERT));
  EXPECT_TRUE(m_window.IsScrollBarVisible(GW_SB_VERT));
  EXPECT_FALSE(m_window.HasScrollBar(GW_SB_HORZ));
  m_window.SetScrollRange(GW_SB_VERT, 0, 40);
  m_window.SetScrollPage(GW_SB_VERT, 10);
  m_window.SetScrollPos(GW_SB_VERT, 55);  // clamped by the bar
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_VERT), 40);
  EXPECT_EQ(m_window.GetScrollMax(GW_SB_VERT), 40);
  EXPECT_EQ(m_window.GetScrollPage(GW_SB_VERT), 10);
  for (int bad : {0, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(m_window.HasScrollBar(bad));
    EXPECT_FALSE(m_window.ShowScrollBar(bad, true));
    EXPECT_EQ(m_window.GetScrollPos(bad), 0);
    EXPECT_EQ(m_window.GetScrollMax(bad), 0);
    EXPECT_EQ(m_window.GetScrollPage(bad), 0);
    m_window.SetScrollPos(bad, 1);
  }
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_VERT), 40);
}

TEST_F(WindowScrollBar, ShowingAndHidingTurnTheStyleBitsAndTheLayout) {
  Make(0, GWS_EX_VCAPTION);
  // Shown on demand: the horizontal bar starts right of the vertical caption strip.
  ASSERT_TRUE(m_window.ShowScrollBar(GW_SB_HORZ, true));
  CGWScrollBarCtrl* h = m_window.GetScrollBarCtrl(GW_SB_HORZ);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(m_window.GetStyle() & GWS_HSCROLL);
  EXPECT_EQ(WindowRect(h), "123,184,300,200");
  ASSERT_TRUE(m_window.ShowScrollBar(GW_SB_VERT, true));
  CGWScrollBarCtrl* v = m_window.GetScrollBarCtrl(GW_SB_VERT);
  EXPECT_EQ(WindowRect(v), "284,50,300,184");
  EXPECT_EQ(WindowRect(h), "123,184,284,200");
  // Hidden: the bit goes, the bar stays created but invisible, the other bar takes the room.
  ASSERT_TRUE(m_window.ShowScrollBar(GW_SB_VERT, false));
  EXPECT_FALSE(m_window.GetStyle() & GWS_VSCROLL);
  EXPECT_TRUE(m_window.HasScrollBar(GW_SB_VERT));
  EXPECT_FALSE(m_window.IsScrollBarVisible(GW_SB_VERT));
  EXPECT_EQ(WindowRect(h), "123,184,300,200");
  RECT visible;
  m_window.GetVisibleClientRect(&visible);
  EXPECT_EQ(Str(visible), "100,50,300,184");
  // Shown by set: back at the right edge over the whole client height.
  m_window.SetScrollBarsShown(GW_SB_VERT, true);
  EXPECT_TRUE(m_window.IsScrollBarVisible(GW_SB_VERT));
  EXPECT_TRUE(m_window.GetStyle() & GWS_VSCROLL);
  EXPECT_EQ(WindowRect(v), "284,50,300,200");
  m_window.SetScrollBarsShown(GW_SB_BOTH, false);
  EXPECT_FALSE(m_window.IsScrollBarVisible(GW_SB_VERT) || m_window.IsScrollBarVisible(GW_SB_HORZ));
  EXPECT_FALSE(m_window.GetStyle() & (GWS_VSCROLL | GWS_HSCROLL));
}

TEST_F(WindowScrollBar, KeysMoveTheBarsWithExStyle0x2000AndTellTheWindow) {
  Make(GWS_VSCROLL | GWS_HSCROLL, GWS_EX_KEYSCROLL);
  m_window.SetScrollRange(GW_SB_VERT, 0, 100);
  m_window.SetScrollPage(GW_SB_VERT, 10);
  m_window.SetScrollRange(GW_SB_HORZ, 0, 5);
  const struct {
    int key, from;
    int bar, pos;
  } rows[] = {
      {11, 3, GW_SB_VERT, 13},     // Page Down adds a page
      {10, 3, GW_SB_VERT, 0},      // Page Up clamped at the start
      {10, 50, GW_SB_VERT, 40},    //
      {8, 50, GW_SB_VERT, 0},      // Home
      {9, 50, GW_SB_VERT, 100},    // End
      {14, 50, GW_SB_VERT, 49},    // Up
      {15, 100, GW_SB_VERT, 100},  // Down at the end
      {16, 3, GW_SB_HORZ, 2},      // Left
      {17, 5, GW_SB_HORZ, 5},      // Right at the end
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    m_window.SetScrollPos(row.bar, row.from);
    m_window.m_notes.clear();
    EXPECT_EQ(m_window.OnKeyDown(row.key, 0), GW_RESULT_HANDLED);
    EXPECT_EQ(m_window.GetScrollPos(row.bar), row.pos);
    EXPECT_EQ(m_window.m_notes,
              (std::vector<std::string>{std::to_string(row.pos) + (row.bar == 1 ? " v" : " h")}));
  }
  m_window.m_notes.clear();
  EXPECT_EQ(m_window.OnKeyDown(13, 0), GW_RESULT_UNHANDLED);  // Enter moves no bar
  EXPECT_TRUE(m_window.m_notes.empty());
}

TEST_F(WindowScrollBar, KeysPassOnWithoutTheExStyleOrTheBar) {
  Make(GWS_VSCROLL);
  m_window.SetScrollRange(GW_SB_VERT, 0, 100);
  EXPECT_EQ(m_window.OnKeyDown(15, 0), GW_RESULT_UNHANDLED);  // no ex-style 0x2000
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_VERT), 0);
  BarWindow plain;
  ASSERT_TRUE(plain.Create(&Ui(), nullptr, 0, 0, 50, 50, GWS_VISIBLE | GWS_VSCROLL, GWS_EX_KEYSCROLL,
                           &m_window, nullptr, 0, 0, 0));
  EXPECT_EQ(plain.OnKeyDown(16, 0), GW_RESULT_UNHANDLED);  // Left, but no horizontal bar
  BarWindow none;
  ASSERT_TRUE(
      none.Create(&Ui(), nullptr, 0, 0, 50, 50, GWS_VISIBLE, GWS_EX_KEYSCROLL, &m_window, nullptr, 0, 0, 0));
  EXPECT_EQ(none.OnKeyDown(15, 0), GW_RESULT_UNHANDLED);
  Ui().Term();
}

TEST_F(WindowScrollBar, WheelGoesToTheVerticalBarElseTheHorizontalOne) {
  Make(GWS_HSCROLL);
  m_window.SetScrollRange(GW_SB_HORZ, 0, 10);
  EXPECT_EQ(m_window.OnMouseWheel(0, 5, 5, -120), GW_RESULT_HANDLED);
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_HORZ), 1);
  ASSERT_TRUE(m_window.CreateScrollBar(GW_SB_VERT));
  m_window.SetScrollRange(GW_SB_VERT, 0, 10);
  EXPECT_EQ(m_window.OnMouseWheel(0, 5, 5, -240), GW_RESULT_HANDLED);  // one step a turn
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_VERT), 1);
  EXPECT_EQ(m_window.GetScrollPos(GW_SB_HORZ), 1);
  EXPECT_EQ(m_window.m_notes, (std::vector<std::string>{"1 h", "1 v"}));
  // Without bars the wheel passes on, or counts as handled but not taken with style 0x40000000.
  BarWindow plain, passing;
  ASSERT_TRUE(plain.Create(&Ui(), nullptr, 0, 0, 50, 50, GWS_VISIBLE, 0, &m_window, nullptr, 0, 0, 0));
  ASSERT_TRUE(passing.Create(&Ui(), nullptr, 0, 0, 50, 50, GWS_VISIBLE | GWS_INPUTPASS, 0, &m_window, nullptr,
                             0, 0, 0));
  EXPECT_EQ(plain.OnMouseWheel(0, 5, 5, -120), GW_RESULT_UNHANDLED);
  EXPECT_EQ(passing.OnMouseWheel(0, 5, 5, -120), GW_RESULT_PASS);
  Ui().Term();
}

TEST_F(WindowScrollBar, DestructionTakesTheBarsAndAWindowCanBeCreatedAgain) {
  Make(GWS_VSCROLL | GWS_HSCROLL);
  ASSERT_TRUE(m_window.DestroyWindow());
  EXPECT_EQ(m_window.GetScrollBarCtrl(GW_SB_VERT), nullptr);
  EXPECT_EQ(m_window.GetScrollBarCtrl(GW_SB_HORZ), nullptr);
  Make(GWS_VSCROLL);
  ASSERT_NE(m_window.GetScrollBarCtrl(GW_SB_VERT), nullptr);
  EXPECT_TRUE(m_window.HasScrollBar(GW_SB_VERT));
  EXPECT_EQ(m_window.GetScrollBarCtrl(GW_SB_HORZ), nullptr);
}

}  // namespace
