// The tab strip: its tabs and geometry, what its owner is told when tabs are
// clicked and dragged by scripted mouse through the UI system, the scrolling
// of a row wider than the control, and its faces drawn 24 pixels high.
#include "CGWTabCtrl.h"
#include "NoteOwner.h"
#include "UiInputFixture.h"
#include "UiSceneFixture.h"
#include "UiTextureSet.h"

#include <functional>

namespace {

using uitest::NoteOwner;
using uitest::UiInputFixture;

// An answer with the top bit set, negative once cast to int, stops the action the owner was told
// about; 0 lets it go on.
constexpr uint32_t kRefuse = 0x80000000u;

// The owner's client area starts at (100, 100); the strip's is (110, 110)-(310, 170), its tabs 50 wide
// along the top 16 pixels: ids 10, 20, 30 at x 110, 160, 210.
POINT Tab(int index) {
  return {110 + 50 * index + 25, 118};
}
// Level with the tabs but right of the third one, which ends at 260. kPage is inside the control
// below the 16-pixel tab row, and kOut is outside the control altogether.
constexpr POINT kStripEmpty{290, 118};
constexpr POINT kPage{200, 150};
constexpr POINT kOut{400, 300};

CGWTabInfo Info(const char16_t* caption, uint32_t data = 0) {
  CGWTabInfo info;
  info.caption = caption;
  info.data = data;
  return info;
}

// Notes without the two rectangles of 92 and 93.
std::vector<std::string> Plain(const std::vector<std::string>& notes) {
  // The last two arguments of 92 and 93 are addresses of rectangles, which differ from run to run
  // and cannot be compared as text. The search for a space starts after the two-digit code and its
  // space, so "93 20 111 222" is cut to "93 20".
  std::vector<std::string> out;
  for (const std::string& n : notes) {
    const int code = std::stoi(n);
    out.push_back(code == 92 || code == 93 ? n.substr(0, n.find(' ', 3)) : n);
  }
  return out;
}

class TabTable : public UiInputFixture {
 public:
  void TestBody() override {}
  void Make(uint32_t exStyle, int tabs) {
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(
        m_tabs.Create(&Ui(), nullptr, 10, 10, 200, 60, GWS_VISIBLE, exStyle, &m_owner, nullptr, 4, 0, 0));
    // Has to come before AddTab: the captions are empty and measure 0, so this minimum is what
    // makes each tab 50 wide and puts the points from Tab() on them.
    m_tabs.SetMinTabWidth(50);
    for (int i = 0; i < tabs; ++i) m_tabs.AddTab(10 * (i + 1), Info(u"", 100 + uint32_t(i)));
    // Drops the 97 notes sent while the tabs were added, so a test sees only what its own script
    // causes.
    m_owner.m_notes.clear();
  }
  // Shuts the UI system down while the strip and its owner still exist, as members are destroyed
  // only after this body.
  ~TabTable() override { Ui().Term(); }
  // A held move to where the button is let go, then the release.
  void Drag(POINT down, POINT up) { Press(down), FrameAt(up), Release(up); }
  using UiInputFixture::FrameAt;
  using UiInputFixture::m_input;
  using UiInputFixture::Press;
  using UiInputFixture::Release;

  NoteOwner m_owner;
  CGWTabCtrl m_tabs;
};

TEST(TabCtrl, TabsAndGeometry) {
  TabTable t;
  t.Make(0, 0);
  EXPECT_EQ(t.m_tabs.GetControlType(), 12);
  EXPECT_EQ(t.m_tabs.GetCurTab(), -1);
  // The result is zero although the tab is added, as the 97 note and the current tab show, so zero
  // here does not mean failure.
  EXPECT_FALSE(t.m_tabs.AddTab(10, Info(u"Items", 7)));
  t.m_tabs.AddTab(20, Info(u"Keys"));
  EXPECT_EQ(t.m_owner.m_notes, (std::vector<std::string>{"97 10 0 0", "97 20 0 0"}));
  EXPECT_EQ(t.m_tabs.GetCurTab(), 10) << "the first tab becomes current, the second does not";
  // SetCurTab returns the id that is current after the call: still 10 for the unknown id, then 20
  // for the known one.
  EXPECT_EQ(t.m_tabs.SetCurTab(99), 10) << "an unknown id changes nothing";
  EXPECT_EQ(t.m_tabs.SetCurTab(20), 20);
  EXPECT_EQ(t.m_tabs.GetTabData(10), 7u);
  // An unknown id gives 0, the same as a tab whose data is 0; GetTabInfo can tell the two apart.
  EXPECT_EQ(t.m_tabs.GetTabData(99), 0u);
  CGWTabInfo info;
  EXPECT_TRUE(t.m_tabs.GetTabInfo(10, &info));
  EXPECT_EQ(info.caption, u"Items");
  EXPECT_FALSE(t.m_tabs.GetTabInfo(99, &info));
  // Filled with ones so that the later zero for an unknown id is seen to be written by the call.
  RECT rc{1, 1, 1, 1};
  // Without a font the caption measures 0: both tabs are the minimum width, 50.
  EXPECT_TRUE(t.m_tabs.GetTabRect(20, &rc));
  EXPECT_EQ(rc.left, 50);
  EXPECT_EQ(rc.right, 100);
  EXPECT_EQ(rc.bottom, 16);
  EXPECT_FALSE(t.m_tabs.GetTabRect(99, &rc));
  EXPECT_EQ(rc.right, 0) << "zeroed";
  t.m_tabs.SetTabSize({48, 20});
  t.m_tabs.AddTab(30, Info(u""));
  t.m_tabs.GetTabRect(30, &rc);
  EXPECT_EQ(rc.bottom, 20) << "only later tabs take the new height";
  t.m_tabs.GetPageRect(true, &rc);
  // With true the page leaves out the tab row, now 20 high, so it runs from 20 to 60. With false
  // it starts at 0. With the tabs at the bottom the same 20 pixels come off the other end, giving
  // 0 to 40.
  EXPECT_EQ(rc.top, 20);
  EXPECT_EQ(rc.bottom, 60);
  t.m_tabs.GetPageRect(false, &rc);
  EXPECT_EQ(rc.top, 0);
  t.m_tabs.SetExStyle(GWTCS_EX_BOTTOM);
  t.m_tabs.GetPageRect(true, &rc);
  EXPECT_EQ(rc.top, 0);
  EXPECT_EQ(rc.bottom, 40);
  EXPECT_FALSE(t.m_tabs.RemoveAllTabs());
  EXPECT_EQ(t.m_tabs.GetTabCount(), 0);
  // With no tabs left GetCurTab still answers 20, so a current id is no proof that the tab exists.
  EXPECT_EQ(t.m_tabs.GetCurTab(), 20) << "the current id stays";
}

struct Row {
  const char* input;
  uint32_t exStyle;
  std::function<int(uint32_t)> answer;
  std::function<void(TabTable&)> script;
  std::vector<std::string> notes;
};

int Accept(uint32_t) {
  return 0;
}

TEST(TabCtrl, MouseTable) {
  // The press itself sends no note: the first two rows press the same tab, yet their notes differ
  // from the first entry on. 92 appears only where the held pointer is over another tab, and the
  // id in 92 and 93 is the pressed tab's, or -1 beside the tabs. The click note 91 names the tab
  // under the release and follows 94, so refusing 94 holds it back.
  const Row rows[] = {
      {"click on a tab: release, then the click",
       0,
       Accept,
       [](auto& t) { t.Drag(Tab(1), Tab(1)); },
       {"93 20", "94 0 0 0", "91 20 0 0"}},
      {"pressed on one tab, released on another: that one",
       0,
       Accept,
       [](auto& t) { t.Drag(Tab(1), Tab(2)); },
       {"92 20", "93 20", "94 0 0 0", "91 30 0 0"}},
      {"released on the page: no click",
       0,
       Accept,
       [](auto& t) { t.Drag(Tab(0), kPage); },
       {"93 10", "94 0 0 0"}},
      {"released outside after pressing a tab: screen point, no release note",
       0,
       Accept,
       [](auto& t) { t.Drag(Tab(2), kOut); },
       {"93 30", "95 30 400 300"}},
      {"pressed beside the tabs, released outside",
       0,
       Accept,
       [](auto& t) { t.Drag(kStripEmpty, kOut); },
       {"93 -1", "94 0 0 0"}},
      {"the owner stops the release",
       0,
       [](uint32_t code) { return code == 94 ? int(kRefuse) : 0; },
       [](auto& t) { t.Drag(Tab(1), Tab(1)); },
       {"93 20", "94 0 0 0"}},
      {"right press: not the strip's",
       0,
       Accept,
       [](auto& t) {
         // Each button change is followed by a frame, which is when the UI system reads the input.
         t.m_input.Button(1, true), t.FrameAt(Tab(1));
         t.m_input.Button(1, false), t.FrameAt(Tab(1));
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    TabTable t;
    t.Make(row.exStyle, 3);
    // Installed after Make, so a row's answers cannot affect the adding of the tabs.
    t.m_owner.m_answer = [&row](uint32_t code, uintptr_t, uintptr_t, uintptr_t) { return row.answer(code); };
    row.script(t);
    EXPECT_EQ(Plain(t.m_owner.m_notes), row.notes);
    // The 91 note only reports a click. An owner that wants the clicked tab shown has to call
    // SetCurTab itself.
    EXPECT_EQ(t.m_tabs.GetCurTab(), 10) << "only the owner changes the current tab";
    EXPECT_EQ(t.Ui().GetCapture(), nullptr);
    EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr);
  }
}

TEST(TabCtrl, DragRectanglesAndImage) {
  TabTable t;
  t.Make(GWTCS_EX_DRAGIMAGE, 3);
  std::vector<RECT> strips, tabs;
  t.m_owner.m_answer = [&](uint32_t code, uintptr_t, uintptr_t b, uintptr_t c) {
    if (code == 92 || code == 93) {
      // Copied during the call, because the notes carry only pointers to the rectangles.
      strips.push_back(*reinterpret_cast<const RECT*>(b));
      tabs.push_back(*reinterpret_cast<const RECT*>(c));
    }
    return 0;
  };
  t.Press(Tab(1));
  t.FrameAt(Tab(2));
  auto* image = static_cast<CGWDragTabImage*>(t.Ui().GetDragImageControl()->GetImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image, t.m_tabs.GetDragImage());
  EXPECT_TRUE(image->m_bVisible);
  EXPECT_EQ(image->m_ptPos.x, Tab(2).x);
  // 50 is the left of the pressed tab in the strip's own coordinates, not of the tab now under the
  // pointer, which starts at 100. The position checked above is a screen point.
  EXPECT_EQ(image->m_rcTab.left, 50);
  // The single held move onto another tab sends both 92 and 93, with the same rectangles: the tab
  // row, 200 by 16, and the pressed tab.
  ASSERT_EQ(strips.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(strips[i].right, 200);
    EXPECT_EQ(strips[i].bottom, 16);
    EXPECT_EQ(tabs[i].left, 50);
    EXPECT_EQ(tabs[i].right, 100);
  }
  t.Ui().ReleaseCapture();
  EXPECT_EQ(t.Ui().GetDragImageControl()->GetImage(), nullptr) << "a lost capture drops the image";
  EXPECT_EQ(t.m_tabs.GetDragImage(), nullptr);
}

TEST(TabCtrl, WideRowScrollsByWholeTabs) {
  TabTable t;
  // Four tabs of 50 fill the 200-pixel strip exactly, which still counts as fitting; the fifth
  // brings in the scroll bar.
  t.Make(0, 4);  // 200: fits
  EXPECT_FALSE(t.m_tabs.ScrollBar().IsWindowVisible(false));
  t.m_tabs.AddTab(50, Info(u""));  // 250: does not
  CGWScrollBarCtrl& bar = t.m_tabs.ScrollBar();
  EXPECT_TRUE(bar.IsWindowVisible(false));
  RECT rc;
  bar.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 310 - 32) << "two arrows at the strip's right end";
  EXPECT_EQ(rc.right, 310);
  EXPECT_EQ(rc.top, 110 + 16 - 16);
  EXPECT_EQ(rc.bottom, 110 + 16);
  bar.SetPos(9);
  // Five tabs give positions 0 to 4, so 9 is clamped to the last.
  EXPECT_EQ(bar.GetPos(), 4) << "one position a tab";
  bar.SetPos(0);
  // Two notches towards the end: the row starts with the third tab at the left edge.
  t.m_input.Wheel(-120), t.FrameAt(kPage);
  t.m_input.Wheel(-120), t.FrameAt(kPage);
  EXPECT_EQ(bar.GetPos(), 2);
  t.m_owner.m_notes.clear();
  // Five pixels into the strip. Unscrolled this would be tab 10; with two tabs scrolled off it is
  // tab 30, so hit testing follows the scroll position.
  t.Drag({115, 118}, {115, 118});
  EXPECT_EQ(Plain(t.m_owner.m_notes), (std::vector<std::string>{"93 30", "94 0 0 0", "91 30 0 0"}));
  t.m_input.Wheel(120), t.FrameAt(kPage);
  EXPECT_EQ(bar.GetPos(), 1);
}

// ---- drawing ----

class TabDraw : public uitest::UiSceneFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the owner and the strip are created on its UI system.
    UiSceneFixture::SetUp();
    ASSERT_TRUE(m_owner.CreateOn(Ui()));
    ASSERT_TRUE(m_tabs.Create(&Ui(), nullptr, 10, 10, 200, 60, GWS_VISIBLE, 0, &m_owner, nullptr, 4, 0, 0));
    m_tabs.SetMinTabWidth(50);
    m_tabs.AddTab(10, Info(u""));
    m_tabs.AddTab(20, Info(u""));
    zorvtest::AddTestPieces(m_tabs.GetImageSrc(), 144, 149);  // each face piece its own colour
    // The loads are started and finished here, so the textures are ready before the first frame is
    // compared.
    m_tabs.GetImageSrc()->LoadAll();
    FinishLoads();
  }
  uitest::NoteOwner m_owner;
  CGWTabCtrl m_tabs;
};

TEST_F(TabDraw, FacesAreTwentyFourHighWhateverTheStrip) {
  m_tabs.m_dwTabColor = 0xFF000000;  // the other tab's face darkened to black
  FramePicture expected(kBackground);
  const auto paint = [&](LONG l, uint32_t id) {
    // A face's end cap, 8 wide and 24 high, so it reaches 8 pixels below the 16-pixel tab row.
    expected.Paint({l, 110, l + 8, 134}, zorvtest::UiImageColour(id));
  };
  expected.Paint({110, 110, 310, 170}, kBackground);
  paint(110, 144);
  // The current tab's 50 pixels are a cap of 8, a middle of 34 and a cap of 8: 110 to 118, 152 and
  // 160.
  expected.Paint({118, 110, 152, 134}, zorvtest::UiImageColour(146));
  paint(152, 145);
  // The black tab colour wipes out the colours of the other tab's pieces, so its whole 50 by 24
  // face is one rectangle.
  expected.Paint({160, 110, 210, 134}, 0xFF000000);
  expected.Expect(DrawUi());
  m_tabs.SetStyle(m_tabs.GetStyle() | GWTCS_OWNERDRAW);
  m_owner.m_notes.clear();
  FramePicture owner(kBackground);
  owner.Paint({110, 110, 310, 170}, kBackground);
  owner.Expect(DrawUi());
  // With owner drawing the strip paints no faces and sends a single 96 note for the frame, not one
  // for each of its two tabs.
  ASSERT_EQ(m_owner.m_notes.size(), 1u);
  EXPECT_EQ(m_owner.m_notes[0].substr(0, 3), "96 ");
}

}  // namespace
