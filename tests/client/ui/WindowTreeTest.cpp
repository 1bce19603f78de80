// The window object: creation and the child order, geometry in screen
// coordinates, show states and placement, enabling, hit finding, message
// and notification routes, and the base behaviours of the numbered slots.
#include "UiTestWindows.h"

#include <gtest/gtest.h>

#include <functional>

using uitest::LogWindow;

namespace {

// Puts the client origin 8 right of and 8 + 23 = 31 below the window's top left corner; the right
// and bottom edges lose 8.
constexpr uint32_t kFrame = GWS_VISIBLE | GWS_BORDER | GWS_CAPTION;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// A macro and not a function, so that a failure names the line of the test and the caller can
// stream more text after it. On a failure the rectangle argument is evaluated again, so it should
// have no side effects.
#define EXPECT_RECT(rc, l, t, r, b)           \
  EXPECT_TRUE(SameRect(rc, RECT{l, t, r, b})) \
      << (rc).left << "," << (rc).top << "," << (rc).right << "," << (rc).bottom

// Make takes a rectangle by its edges, {left, top, right, bottom}, where CGWBase::Create takes a
// position and a size. The LogWindows write what they hear into the shared m_log as "name:event",
// so the order of the entries is the order of the calls.
class WindowTreeTest : public ::testing::Test, public uitest::UiFixture {};

TEST_F(WindowTreeTest, ChildPositionIsRelativeToParentClientOrigin) {
  // Border 8, caption 23: a frame at (92, 19) has its client origin at (100, 50).
  LogWindow* parent = Make("p", nullptr, {92, 19, 492, 419}, kFrame);
  EXPECT_RECT(parent->ClientRectScreen(), 100, 50, 484, 411);
  // Creation takes a position relative to the parent's client origin even with GWS_SCREENCOORD:
  // 100 + 10 = 110 and 50 + 20 = 70 with either style. The style matters to SetWindowPos below,
  // which then reads 10, 20 as screen coordinates.
  for (uint32_t style : {GWS_VISIBLE, GWS_VISIBLE | GWS_SCREENCOORD}) {
    LogWindow* child = Make("c", parent, {10, 20, 60, 50}, style);
    EXPECT_RECT(child->WindowRect(), 110, 70, 160, 100);
  }
  LogWindow* child = Make("c", parent, {0, 0, 50, 30}, GWS_VISIBLE);
  child->SetWindowPos(10, 20, 50, 30, 0);
  EXPECT_RECT(child->WindowRect(), 110, 70, 160, 100);
  LogWindow* screenChild = Make("s", parent, {0, 0, 50, 30}, GWS_VISIBLE | GWS_SCREENCOORD);
  screenChild->SetWindowPos(10, 20, 50, 30, 0);
  EXPECT_RECT(screenChild->WindowRect(), 10, 20, 60, 50);
  // A child is clipped by its parent's client area.
  LogWindow* wide = Make("w", parent, {300, 300, 500, 400}, GWS_VISIBLE);
  RECT vis;
  // On the screen the child spans 400 to 600 across and 350 to 450 down; the parent's client area
  // ends at 484 and 411, so the visible part stops there.
  wide->GetVisibleRect(&vis);
  EXPECT_RECT(vis, 400, 350, 484, 411);
}

TEST_F(WindowTreeTest, ClientRectangleOfEachFrameStyle) {
  // The border takes 8 from each side, the caption 23 more from the top, the inner border 3 from
  // each side, the status bar 23 more from the bottom (192 - 23 = 169), and a scroll bar 16 from
  // the right or the bottom edge.
  struct Case {
    uint32_t style, exStyle;
    RECT client;
  } cases[] = {
      {0, 0, {100, 100, 300, 200}},
      {GWS_BORDER, 0, {108, 108, 292, 192}},  // the top moves by the border width
      {GWS_BORDER | GWS_CAPTION, 0, {108, 131, 292, 192}},
      {0, GWS_EX_INNERBORDER, {103, 103, 297, 197}},
      {GWS_BORDER | GWS_STATUSBAR, 0, {108, 108, 292, 169}},
      {GWS_VSCROLL | GWS_HSCROLL, 0, {100, 100, 284, 184}},
  };
  for (const Case& c : cases) {
    RECT out;
    const RECT window{100, 100, 300, 200};
    Desktop()->CalcClientRect(&out, &window, c.style, c.exStyle);
    EXPECT_RECT(out, c.client.left, c.client.top, c.client.right, c.client.bottom) << std::hex << c.style;
  }
}

TEST_F(WindowTreeTest, NewChildGoesBehindStayInFrontSiblings) {
  LogWindow* parent = Make("p", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  // The list runs from front to back. A new child with GWS_STAYFRONT goes behind those that
  // already have it, and a new plain child goes right behind that group, in front of older plain
  // ones: d lands between b and c.
  LogWindow* a = Make("a", parent, {0, 0, 10, 10}, GWS_STAYFRONT);
  LogWindow* b = Make("b", parent, {0, 0, 10, 10}, GWS_STAYFRONT);
  LogWindow* c = Make("c", parent, {0, 0, 10, 10}, 0);
  LogWindow* d = Make("d", parent, {0, 0, 10, 10}, 0);
  EXPECT_EQ(parent->GetChildren(), (std::list<CGWBase*>{a, b, d, c}));
  // Under a parent that has GWS_STAYFRONT itself, a new plain child is not held back: y goes in
  // front of x.
  LogWindow* front = Make("f", nullptr, {0, 0, 100, 100}, GWS_STAYFRONT);
  LogWindow* x = Make("x", front, {0, 0, 10, 10}, GWS_STAYFRONT);
  LogWindow* y = Make("y", front, {0, 0, 10, 10}, 0);
  EXPECT_EQ(front->GetChildren(), (std::list<CGWBase*>{y, x}));
  // The first argument is the child to insert in front of, passed as a number: x lands just before
  // d. A window that is not a child still gives true, so the answer alone does not tell whether
  // anything was inserted.
  EXPECT_TRUE(parent->InsertChild(reinterpret_cast<uintptr_t>(d), x));
  EXPECT_TRUE(parent->InsertChild(reinterpret_cast<uintptr_t>(y), x));  // not a child: nothing inserted
  EXPECT_EQ(parent->GetChildren(), (std::list<CGWBase*>{a, b, x, d, c}));
  EXPECT_FALSE(parent->InsertChild(3, nullptr));
  EXPECT_TRUE(c->SendToBack());
  EXPECT_TRUE(c->BringToFront());
  EXPECT_EQ(parent->GetChildren(), (std::list<CGWBase*>{a, b, x, c, d}))
      << "the front behind stay-in-front children";
}

TEST_F(WindowTreeTest, TreeQueries) {
  LogWindow* top = Make("t", nullptr, {0, 0, 100, 100}, GWS_VISIBLE, 5);
  LogWindow* mid = Make("m", top, {0, 0, 50, 50}, GWS_VISIBLE, 6);
  LogWindow* leaf = Make("l", mid, {0, 0, 10, 10}, GWS_VISIBLE, 7);
  EXPECT_EQ(top->FindChildByCtrlID(6), mid);
  EXPECT_EQ(top->FindChildByCtrlID(7), nullptr);
  EXPECT_EQ(leaf->GetTopLevelParent(), top);
  EXPECT_EQ(mid->GetTopLevelParent(), top);
  // A top-level window gets null here, not itself, so callers that start from one have to allow
  // for that.
  EXPECT_EQ(top->GetTopLevelParent(), nullptr);
  EXPECT_TRUE(top->IsTopLevel());
  EXPECT_TRUE(top->IsSelfOrAncestorOf(leaf));
  EXPECT_FALSE(leaf->IsSelfOrAncestorOf(top));
  EXPECT_FALSE(top->IsSelfOrAncestorOf(nullptr));
  EXPECT_EQ(leaf->GetOwner(), mid);
  EXPECT_EQ(Ui().FindTopLevelByCtrlID(5), top);
  EXPECT_EQ(Ui().GetTopLevelWindow(leaf), top);
  EXPECT_FALSE(mid->RemoveChild(top));
}

TEST_F(WindowTreeTest, HideProtectedWindowStaysUntilAnotherShowCommand) {
  LogWindow* w = Make("w", nullptr, {0, 0, 100, 100}, GWS_VISIBLE | GWS_HIDEPROTECT);
  w->ShowWindow(GW_SW_HIDE);
  EXPECT_TRUE(w->GetStyle() & GWS_VISIBLE);
  w->ShowWindow(GW_SW_MAXIMIZE);
  EXPECT_FALSE(w->GetStyle() & GWS_HIDEPROTECT);
  w->ShowWindow(GW_SW_HIDE);
  EXPECT_FALSE(w->GetStyle() & GWS_VISIBLE);
}

TEST_F(WindowTreeTest, FirstNormalShowPlacesTheWindow) {
  // With 2 the window is centred on the 800 x 600 screen by its client size: (800 - 200) / 2 = 300
  // and (600 - 100) / 2 = 250. With 1 it is centred the same way in the GWM_CENTER rectangle,
  // giving 160 and 70. With 3 it goes to m_ptPlacement, and with 0 it stays where it was created.
  struct Case {
    int placement;
    POINT expected;  // relative to the parent's client origin
  } cases[] = {{0, {5, 5}}, {2, {300, 250}}, {3, {40, 60}}, {1, {110 + 150 - 100, 20 + 100 - 50}}};
  Ui().SetMetric(GWM_CENTER_X, 110);
  Ui().SetMetric(GWM_CENTER_Y, 20);
  Ui().SetMetric(GWM_CENTER_W, 300);
  Ui().SetMetric(GWM_CENTER_H, 200);
  for (const Case& c : cases) {
    // 216 x 139 with border and caption: a client area of 200 x 100.
    LogWindow* w = Make("w", nullptr, {5, 5, 221, 144}, GWS_BORDER | GWS_CAPTION);
    // The window is still hidden here. The first normal show applies the placement, so both fields
    // have to be set before it.
    w->m_nPlacement = c.placement;
    w->m_ptPlacement = {40, 60};
    w->ShowWindow(GW_SW_NORMAL);
    EXPECT_EQ(w->WindowRect().left, c.expected.x) << c.placement;
    EXPECT_EQ(w->WindowRect().top, c.expected.y) << c.placement;
    EXPECT_EQ(w->WindowRect().right - w->WindowRect().left, 216);
  }
}

TEST_F(WindowTreeTest, ShowCommandsSetStateBitsAndTellDescendants) {
  LogWindow* w = Make("w", nullptr, {0, 0, 100, 100}, 0);
  LogWindow* c = Make("c", w, {0, 0, 10, 10}, GWS_VISIBLE);
  struct Case {
    int cmd;
    int state;
  } cases[] = {{GW_SW_NORMAL, 1}, {GW_SW_MINIMIZE, 2}, {GW_SW_MAXIMIZE, 4}, {GW_SW_HIDE, 0}};
  // The commands run in turn on one window, and a new state replaces the one before: maximise
  // after minimise gives 4, not 2 + 4 = 6.
  for (const Case& k : cases) {
    w->ShowWindow(k.cmd);
    EXPECT_EQ(w->GetShowState(), k.state);
  }
  // Descendants hear first, then a normal show activates; hiding takes the focus to the desktop.
  EXPECT_EQ(m_log, (std::vector<std::string>{"c:parentshow1", "w:activate", "w:setfocus", "c:parentshow1",
                                             "c:parentshow1", "w:killfocus", "c:parentshow0"}));
  EXPECT_EQ(Ui().GetFocus(), Desktop());
  // c still has GWS_VISIBLE; its hidden parent makes the answer false.
  EXPECT_FALSE(c->IsWindowVisible(false));
}

TEST_F(WindowTreeTest, EnableWindowRules) {
  LogWindow* hidden = Make("h", nullptr, {0, 0, 10, 10}, 0);
  // A hidden window answers true but does not get GWS_DISABLED, so the answer does not prove a
  // change.
  EXPECT_TRUE(hidden->EnableWindow(false));
  EXPECT_FALSE(hidden->GetStyle() & GWS_DISABLED);
  LogWindow* w = Make("w", nullptr, {0, 0, 10, 10}, GWS_VISIBLE);
  EXPECT_FALSE(w->EnableWindow(true)) << "already usable";
  EXPECT_TRUE(w->EnableWindow(false)) << "was usable before";
  EXPECT_TRUE(w->GetStyle() & GWS_DISABLED);
  // Enabling answers false here as it did for a window that was already usable, so the answer
  // cannot tell whether the call changed anything.
  EXPECT_FALSE(w->EnableWindow(true)) << "was disabled before";
  EXPECT_FALSE(w->GetStyle() & GWS_DISABLED);
}

TEST_F(WindowTreeTest, TopLevelWindowsAreKeptOnTheScreen) {
  LogWindow* w = Make("w", nullptr, {0, 0, 100, 50}, GWS_VISIBLE);
  w->SetWindowPosScreen(-20, 10, 100, 50, 0);
  EXPECT_EQ(w->WindowRect().left, 0);
  w->SetWindowPosScreen(-20, 10, 100, 50, GW_SWP_NOKEEPONSCREEN);
  EXPECT_EQ(w->WindowRect().left, -20);
  // The screen is 800 x 600, so 800 - 100 = 700 and 600 - 50 = 550 are the furthest a window of
  // this size is let go.
  w->SetWindowPosScreen(750, 560, 100, 50, 0);
  EXPECT_RECT(w->WindowRect(), 700, 550, 800, 600);
  w->SetWindowPosScreen(701, 551, 100, 50, 0);
  EXPECT_RECT(w->WindowRect(), 700, 550, 800, 600);
  // A minimised window is held by the caption strip it shows (23 + 1 high).
  w->ShowWindow(GW_SW_MINIMIZE);
  // The limit is now 600 - 24 = 576; with the full height of 50 it would be 550.
  w->SetWindowPosScreen(0, 590, 100, 50, 0);
  EXPECT_EQ(w->WindowRect().top, 576);
}

TEST_F(WindowTreeTest, MoveAndResizeCarryTheSubtree) {
  LogWindow* w = Make("w", nullptr, {10, 10, 210, 110}, GWS_VISIBLE);
  LogWindow* c = Make("c", w, {5, 5, 25, 25}, GWS_VISIBLE);
  LogWindow* g = Make("g", c, {1, 1, 5, 5}, GWS_VISIBLE);
  // GW_SWP_NOSIZE keeps the size, so the zeros are not used. c follows to 100 + 5 = 105, and g,
  // placed from c, to 105 + 1 = 106.
  w->SetWindowPosScreen(100, 200, 0, 0, GW_SWP_NOSIZE);
  EXPECT_RECT(c->WindowRect(), 105, 205, 125, 225);
  EXPECT_RECT(g->WindowRect(), 106, 206, 110, 210);
  // Message 56 moves the window to the screen origin with its children.
  w->SendMessage(w, 56, 0, 0, 0);
  EXPECT_RECT(g->WindowRect(), 6, 6, 10, 10);
  // A border added by resize moves the client origin, and the children with it.
  w->SetStyle(w->GetStyle() | GWS_BORDER);
  // 300 x 200 less 8 on each side gives the client area. c keeps its offset of 5 from the client
  // origin, so it moves to 8 + 5 = 13 and stays 20 wide.
  w->SetSize(300, 200);
  EXPECT_RECT(w->ClientRectScreen(), 8, 8, 292, 192);
  EXPECT_RECT(c->WindowRect(), 13, 13, 33, 33);
}

TEST_F(WindowTreeTest, ChildWindowFromPointSkipsTransparentAndHidden) {
  LogWindow* w = Make("w", nullptr, {0, 0, 200, 200}, GWS_VISIBLE);
  LogWindow* glass = Make("g", w, {0, 0, 100, 100}, GWS_VISIBLE | GWS_MOUSETRANSPARENT);
  // This child is visible, lacks the transparent style and holds the point inGlass, yet w is the
  // answer expected below: a transparent window takes its children out of the search with it.
  Make("gc", glass, {0, 0, 50, 50}, GWS_VISIBLE);
  LogWindow* hidden = Make("h", w, {100, 100, 200, 200}, 0);
  LogWindow* solid = Make("s", w, {100, 0, 200, 100}, GWS_VISIBLE);
  const POINT inGlass{10, 10}, inHidden{150, 150}, inSolid{150, 50}, outside{300, 300};
  EXPECT_EQ(w->ChildWindowFromPoint(&inGlass), w);
  EXPECT_EQ(w->ChildWindowFromPoint(&inHidden), w);
  EXPECT_EQ(w->ChildWindowFromPoint(&inSolid), solid);
  EXPECT_EQ(w->ChildWindowFromPoint(&outside), nullptr);
  (void)hidden;
  w->EnableWindow(false);
  EXPECT_EQ(w->ChildWindowFromPoint(&inSolid), nullptr) << "a disabled window hides its children's answers";
}

TEST_F(WindowTreeTest, MessageRoutesVisitInTheirOrder) {
  LogWindow* w = Make("w", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  // A new child goes in front, so creating B before A gives the order A, B.
  LogWindow* b = Make("B", w, {0, 0, 10, 10}, 0);
  LogWindow* a = Make("A", w, {0, 0, 10, 10}, 0);
  Make("A1", a, {0, 0, 5, 5}, 0);
  ASSERT_EQ(w->GetChildren().front(), a);
  (void)b;
  // GW_ROUTE_DESCENDANTS depends on the call: SendMessage reaches children before their parent
  // (A1, A, B), PostNotify the parent before its children (A, A1, B).
  // GW_ROUTE_CHILDREN_BACK_NOTIFY works with PostNotify and fails with SendMessage. None of these
  // routes visits w itself.
  struct Case {
    GWRoute route;
    bool notify;
    std::vector<std::string> order;
    int answer;
  } cases[] = {
      {GW_ROUTE_DESCENDANTS, false, {"A1:msg30", "A:msg30", "B:msg30"}, 0},
      {GW_ROUTE_DESCENDANTS, true, {"A:cmd9", "A1:cmd9", "B:cmd9"}, 0},
      {GW_ROUTE_CHILDREN_BACK, false, {"B:msg30", "A:msg30"}, 0},
      {GW_ROUTE_CHILDREN_BACK_NOTIFY, true, {"B:cmd9", "A:cmd9"}, 0},
      {GW_ROUTE_CHILDREN_FRONT, false, {"A:msg30", "B:msg30"}, 0},
      {GW_ROUTE_NONE, false, {}, GW_RESULT_FAIL},
      {GW_ROUTE_NONE, true, {}, GW_RESULT_FAIL},
      {GW_ROUTE_CHILDREN_BACK_NOTIFY, false, {}, GW_RESULT_FAIL},
  };
  for (const Case& c : cases) {
    m_log.clear();
    // The wrapped route stands where a window pointer is passed otherwise; the codes 30 and 9
    // appear in the log as msg30 and cmd9.
    const int r = c.notify ? w->PostNotify(GWRouteTarget(c.route), 9, 0, 0, 0, w)
                           : w->SendMessage(GWRouteTarget(c.route), 30, 0, 0, 0);
    EXPECT_EQ(m_log, c.order) << c.route << " notify " << c.notify;
    EXPECT_EQ(r, c.answer);
  }
  m_log.clear();
  // Sent from a, but this route covers the whole tree: the top-level window w first, then its
  // descendants with children before parents, a itself among them.
  a->SendMessage(GWRouteTarget(GW_ROUTE_ALL), 30, 0, 0, 0);
  EXPECT_EQ(m_log, (std::vector<std::string>{"w:msg30", "A1:msg30", "A:msg30", "B:msg30"}));
}

// Records the words each hook slot gets.
class HookWindow : public CGWBase {
 public:
  // The first argument of Got is the slot number, which does not run in step with the message
  // number: message 33 goes to slot 41 and message 32 to slot 42.
  int OnMessage29(uint32_t id) override { return Got(38, id); }
  int OnMessage30(uint32_t a, uint32_t, uint32_t) override { return Got(39, a); }
  int OnMessage31(uint32_t a, uint32_t, uint32_t) override { return Got(40, a); }
  int OnMessage33(uint32_t a, uint32_t, uint32_t) override { return Got(41, a); }
  int OnMessage32(uint32_t a, uint32_t, uint32_t) override { return Got(42, a); }
  int OnMessage34(uint32_t a, uint32_t, uint32_t) override { return Got(43, a); }
  int OnMessage37(uint32_t a, uint32_t) override { return Got(66, a); }
  int OnMessage38(uint32_t a, uint32_t, uint32_t) override { return Got(67, a); }
  int OnMessage39(uint32_t a, uint32_t, uint32_t) override { return Got(68, a); }
  int OnMessage36(uint32_t a, uint32_t, uint32_t) override { return Got(70, a); }
  int OnMessage42(uint32_t a, uint32_t) override { return Got(85, a); }
  int OnHotKey(uint32_t a, uint32_t, uint32_t) override { return Got(36, a); }
  int OnMouseWheel(uint32_t keys, int x, int y, int delta) override {
    m_wheel = {static_cast<int>(keys), x, y, delta};
    return Got(26, keys);
  }
  int Got(int slot, uint32_t a) {
    m_slot = slot;
    m_word = a;
    return 0;
  }
  // -1 means that no slot was reached. The test resets it before a message, so that a number left
  // from the last one cannot pass for a new one.
  int m_slot = -1;
  uint32_t m_word = 0;
  std::vector<int> m_wheel;
};

TEST_F(WindowTreeTest, MessagesReachTheirSlots) {
  HookWindow w;
  ASSERT_TRUE(w.Create(&Ui(), nullptr, 0, 0, 10, 10, 0, 0, nullptr, nullptr, 0, 0, 0));
  LogWindow* sender = Make("s", nullptr, {0, 0, 10, 10}, 0, 0x4242);
  const std::pair<uint32_t, int> cases[] = {{29, 38}, {30, 39}, {31, 40}, {32, 42}, {33, 41}, {34, 43},
                                            {36, 70}, {37, 66}, {38, 67}, {39, 68}, {42, 85}, {77, 36}};
  for (auto [msg, slot] : cases) {
    w.m_slot = -1;
    sender->SendMessage(&w, msg, 7, 0, 0);
    EXPECT_EQ(w.m_slot, slot) << msg;
    EXPECT_EQ(w.m_word, msg == 29 ? 0x4242u : 7u) << "message 29 carries the sender's control id";
  }
  w.m_slot = -1;
  // Message 40 reaches none of the recording slots, so m_slot stays at -1.
  EXPECT_EQ(sender->SendMessage(&w, 40, 7, 0, 0), 0);
  EXPECT_EQ(w.m_slot, -1);
  POINT pt{3, 4};
  // The point travels as a pointer in the second word, so pt has to live through the call; the
  // slot gets it unpacked as x = 3 and y = 4.
  sender->SendMessage(&w, 15, 5, reinterpret_cast<uintptr_t>(&pt), 120);
  EXPECT_EQ(w.m_wheel, (std::vector<int>{5, 3, 4, 120}));
  EXPECT_EQ(sender->SendMessage(&w, 15, 5, 0, 120), 0) << "a wheel message without its point";
  w.DestroyWindow();
}

TEST_F(WindowTreeTest, BaseSlotAnswers) {
  LogWindow* w = Make("w", nullptr, {0, 0, 10, 10}, GWS_VISIBLE);
  uint8_t byte = 0;
  uint32_t colour = 0;
  RECT mm;
  // The number at the start of a label is the slot. The checks capture by reference and run in
  // table order on the same window, so what one row changes in w is there for the rows after it.
  const std::pair<const char*, std::function<int()>> table[] = {
      {"3 GetControlType=0", [&] { return w->GetControlType() == 0; }},
      {"5 Hook5=1", [&] { return w->Hook5(0) == 1; }},
      {"6 LoadSkin=1", [&] { return w->LoadSkin("x.bcv") == 1; }},
      {"35 Hook35=0", [&] { return w->Hook35(0, 0) == 0; }},
      {"36 OnHotKey=0", [&] { return w->OnHotKey(0, 0, 0) == 0; }},
      {"45 OnToolTip without owner=0", [&] { return w->OnToolTip(2, 0, w) == 0; }},
      {"46, 47 hooks=0", [&] { return w->Hook46(0, 0) == 0 && w->Hook47(0) == 0; }},
      {"48 SetVisibleFlag=0", [&] { return w->SetVisibleFlag(true) == 0; }},
      {"55 GetMinMaxSize",
       [&] {
         // The && runs left to right, so mm is filled before it is compared; the rows for byte and
         // colour rely on the same order.
         return w->GetMinMaxSize(&mm) == 1 && SameRect(mm, RECT{0, 0, 65536, 65536});
       }},
      {"56 OnCommand=0", [&] { return w->OnCommand(99, 0, 0, 0, nullptr) == 0; }},
      {"59, 60, 61 hooks=0,1,1", [&] { return w->Hook59() == 0 && w->Hook60() == 1 && w->Hook61() == 1; }},
      {"62, 83 context menus=1",
       [&] { return w->OnContextMenu(0, 0, 0) == 1 && w->OnNcContextMenu(0, 0, 0) == 1; }},
      {"64 SetStyle=1", [&] { return w->SetStyle(w->GetStyle()) == 1; }},
      {"66 OnMessage37=-2", [&] { return w->OnMessage37(0, 0) == -2; }},
      {"69 OnDrawItem=0", [&] { return w->OnDrawItem(nullptr, 0, nullptr) == 0; }},
      {"73, 75 non-client=1",
       [&] { return w->OnNcButtonUp(1, 0, 0, 0) == 1 && w->OnNcMouseMove(0, 0, 0) == 1; }},
      {"76-79 hooks=1",
       [&] {
         return w->Hook76(0, 0, 0, 0) == 1 && w->Hook77(0, 0, 0) == 1 && w->Hook78(0, 0, 0) == 1 &&
                w->Hook79(0, 0, 0) == 1;
       }},
      {"84 OnUpdate=0", [&] { return w->OnUpdate() == 0; }},
      {"88/89 byte param starts 255",
       [&] { return w->GetByteParam(&byte) == 1 && byte == 255 && w->SetByteParam(3) == 1; }},
      {"90 background starts white", [&] { return w->GetBkColor(&colour) == 1 && colour == 0xFFFFFFFF; }},
      {"95 SetMinimizedPos=false", [&] { return !w->SetMinimizedPos(1, 1); }},
      {"53 PrepareDraw without image source=1", [&] { return w->PrepareDraw() == 1; }},
  };
  for (const auto& [what, check] : table) EXPECT_TRUE(check()) << what;
}

TEST_F(WindowTreeTest, MouseSlotsPassInputWithStyleInputPass) {
  for (uint32_t style : {0u, GWS_INPUTPASS}) {
    LogWindow* w = Make("w", nullptr, {0, 0, 10, 10}, GWS_VISIBLE | style);
    const int expected = style ? GW_RESULT_PASS : GW_RESULT_HANDLED;
    EXPECT_EQ(w->OnButtonDown(1, 0, 0, 0), expected);
    EXPECT_EQ(w->OnButtonDblClk(1, 0, 0, 0), expected);
    EXPECT_EQ(w->OnMouseReserved27(0, 0, 0), expected);
    EXPECT_EQ(w->OnMouseReserved28(0, 0, 0), expected);
    EXPECT_EQ(w->OnNcMouseLeave(0, 0, 0), expected);
    // The wheel differs without the style: this window has no scroll bar to move, so it answers
    // unhandled where the other slots answer handled.
    EXPECT_EQ(w->OnMouseWheel(0, 0, 0, 120), style ? GW_RESULT_PASS : GW_RESULT_UNHANDLED);
  }
}

TEST_F(WindowTreeTest, TextAndPlacementSlots) {
  LogWindow* w = Make("w", nullptr, {10, 20, 110, 70}, GWS_VISIBLE);
  w->SetText(u"ウィンドウ");
  // Room for 3 characters and the terminator, so GetText cuts the text and answers the 3 it wrote,
  // while GetTextLength answers the full 5.
  char16_t buf[4];
  EXPECT_EQ(w->GetText(buf, 4), 3);
  EXPECT_EQ(std::u16string(buf), u"ウィン");
  EXPECT_EQ(w->GetTextLength(), 5);
  EXPECT_EQ(w->GetText(buf, 0), 0);
  CGWPlacement pl;
  EXPECT_TRUE(w->GetPlacementRecord(&pl));
  EXPECT_EQ(pl.m_dwState, 1u);
  EXPECT_EQ(pl.m_ptPos.x, 10);
  pl.m_rcWindow = {30, 40, 80, 90};
  // State 2 is the minimised one. The rectangle set with it is kept in full and not cut down to
  // the caption strip.
  pl.m_dwState = 2;
  EXPECT_EQ(w->SetPlacementRecord(&pl), 1);
  EXPECT_RECT(w->WindowRect(), 30, 40, 80, 90);
  EXPECT_EQ(w->GetShowState(), GW_SW_MINIMIZE);
}

TEST_F(WindowTreeTest, NotificationsForwardToTheOwnerWithTheForwarderAsSender) {
  LogWindow* frame = Make("frame", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* combo = Make("combo", frame, {0, 0, 50, 20}, GWS_VISIBLE);
  LogWindow* part = Make("part", combo, {0, 0, 10, 10}, GWS_VISIBLE);
  // From here combo passes code 41 on instead of taking it: the log shows frame alone. The sender
  // becomes combo, so frame sees its own child and not the inner part.
  combo->AddForwardCode(41);
  part->PostNotify(combo, 41, 1, 2, 3, part);
  EXPECT_EQ(m_log, (std::vector<std::string>{"frame:cmd41"}));
  EXPECT_EQ(frame->m_lastSender, combo);
  m_log.clear();
  part->PostNotify(combo, 40, 1, 2, 3, part);
  EXPECT_EQ(m_log, (std::vector<std::string>{"combo:cmd40"}));
  m_log.clear();
  // Queuing frame covers its children too: combo was not named in the call, yet it hears nothing
  // afterwards.
  Ui().DestroyWindowLater(frame);
  EXPECT_EQ(part->PostNotify(combo, 40, 0, 0, 0, part), 0);
  EXPECT_EQ(part->PostNotify(frame, 40, 0, 0, 0, part), 0);
  EXPECT_TRUE(m_log.empty()) << "a window queued for destruction hears nothing";
}

TEST_F(WindowTreeTest, CloseBoxNotificationClosesAtTheEndOfTheFrame) {
  LogWindow* frame = Make("frame", nullptr, {0, 0, 100, 100}, GWS_VISIBLE);
  LogWindow* b = Make("b", frame, {0, 0, 10, 10}, GWS_VISIBLE);
  LogWindow* a = Make("a", frame, {0, 0, 10, 10}, GWS_VISIBLE);
  Make("a1", a, {0, 0, 5, 5}, GWS_VISIBLE);
  // Code 1, sent by the frame to itself, queues it for destruction. It stays created until
  // DestroyPendingWindows runs, and its child a is pending with it.
  frame->PostNotify(frame, 1, 0, 0, 0, frame);
  EXPECT_TRUE(frame->IsCreated());
  EXPECT_TRUE(Ui().IsDestroyPending(a));
  m_log.clear();
  // frame hears destroy before its children go and ncdestroy after them. Below it the order
  // differs: a1 gets both of its notifications before a gets destroy. a goes before b because the
  // newer child is in front.
  Ui().DestroyPendingWindows();
  EXPECT_EQ(m_log, (std::vector<std::string>{"frame:destroy", "a1:destroy", "a1:ncdestroy", "a:destroy",
                                             "a:ncdestroy", "b:destroy", "b:ncdestroy", "frame:ncdestroy"}));
  EXPECT_FALSE(frame->IsCreated());
  EXPECT_FALSE(b->IsCreated());
  EXPECT_TRUE(TopLevels().empty());
  // A second destruction answers false. The LogWindow object can still be asked, because what
  // ended is its window and not the object.
  EXPECT_FALSE(frame->DestroyWindow());
  EXPECT_TRUE(Desktop()->DestroyWindow()) << "the desktop answers true and stays";
  EXPECT_TRUE(Desktop()->IsCreated());
}

TEST_F(WindowTreeTest, AutoDeleteWindowFreesItselfAndCanBeRecreatedOtherwise) {
  auto* owned = new LogWindow("o", &m_log);
  // This asks the window to delete its own object on destruction, so the object has to come from
  // new, and owned must not be used after DestroyWindow.
  owned->m_bAutoDelete = 1;
  ASSERT_TRUE(owned->Create(&Ui(), u"x", 0, 0, 10, 10, GWS_VISIBLE, 0, nullptr, nullptr, 0, 0, 0));
  EXPECT_TRUE(owned->DestroyWindow());  // the sanitizer reports a leak or a double free
  LogWindow* kept = Make("k", nullptr, {0, 0, 10, 10}, 0);
  EXPECT_FALSE(kept->Create(&Ui(), nullptr, 0, 0, 10, 10, 0, 0, nullptr, nullptr, 0, 0, 0));
  kept->DestroyWindow();
  EXPECT_TRUE(kept->Create(&Ui(), nullptr, 0, 0, 10, 10, 0, 0, nullptr, nullptr, 0, 0, 0));
}

class RefusingWindow : public CGWBase {
 public:
  // The number picks the step that refuses: 7 is PreCreateWindow, 9 OnNcCreate and 10 OnCreate.
  // The steps that are not picked let creation go on.
  explicit RefusingWindow(int where) : m_where(where) {}
  bool PreCreateWindow(CGWCreateParams*) override { return m_where != 7; }
  int OnNcCreate(const CGWCreateParams* p) override {
    return m_where == 9 ? GW_RESULT_FAIL : CGWBase::OnNcCreate(p);
  }
  int OnCreate(const CGWCreateParams*) override { return m_where == 10 ? GW_RESULT_FAIL : 1; }
  int m_where;
};

TEST_F(WindowTreeTest, RefusedCreationLeavesNoTrace) {
  for (int where : {7, 9, 10}) {
    RefusingWindow w(where);
    // With GWS_MODAL a refused creation could leave a modal state behind, so HasModal is checked
    // as well as the top-level list. w is local to the loop, so a round starts with a new object.
    EXPECT_FALSE(w.Create(&Ui(), nullptr, 0, 0, 10, 10, GWS_POPUP | GWS_MODAL, 0, nullptr, nullptr, 0, 0, 0));
    EXPECT_FALSE(w.IsCreated());
    EXPECT_TRUE(TopLevels().empty()) << where;
    EXPECT_FALSE(Ui().HasModal());
  }
}

}  // namespace
