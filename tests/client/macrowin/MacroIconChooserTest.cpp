// The macro editor's icon button and icon chooser: a double click opens the
// chooser on the editor's icon; OK hands the chosen icon back (the item
// view's first entry standing for the base macro icon), Cancel and the close
// box change nothing, each time the chooser goes at the end of the frame;
// hiding the editor closes it; the saved macro carries the chosen icon.
#include <gtest/gtest.h>

#include <functional>

#include "../ui/UiTestWindows.h"
#include "CGWIconViewDrawInfo.h"
#include "CGWMacroEditFrame.h"
#include "CGWMacroIconEditFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CMacroDataCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "ItemMarkIcons.h"
#include "PlayContextFixture.h"

namespace {

// The button notification carries the mouse button as its id: 1 opens the chooser, 2 does not.
constexpr uint32_t kLeft = 1;

// The editor is opened on macro 12, which the store doesn't hold, so each test starts with a new
// macro and the base macro icon. Notifications are handed straight to OnCommand with the values a
// control would send; EndFrame then delivers what was posted and destroys the windows waiting for
// it.
class MacroIconChooser : public zorvtest::PlayContextFixture, public uitest::UiFixture {
 public:
  void SetUp() override {
    // The context comes first, because the window manager used below belongs to it.
    PlayContextFixture::SetUp();
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    ASSERT_TRUE(manager->InitPlayMain());
    edit = static_cast<CGWMacroEditFrame*>(manager->GetPlayWindow(kWndMacroEdit));
    ASSERT_NE(edit, nullptr);
    manager->ShowMacroEditFrm(12);
  }
  void TearDown() override {
    // The reverse of SetUp: the play windows go while the window system still runs, and the
    // context that holds their manager goes last.
    manager->ReleasePlayMain();
    Ui().Term();
    PlayContextFixture::TearDown();
  }
  // The double click on the icon button, as the button tells the editor.
  CGWMacroIconEditFrame& Open() {
    // Chooser() returns a reference whether or not the window was opened, so callers have to ask
    // IsCreated() before they rely on it.
    edit->OnCommand(GWIBN_DBLCLK, kLeft, 0, 0, &edit->IconButton());
    return edit->Chooser();
  }
  void Click(CGWMacroIconEditFrame& chooser, uint32_t id) { chooser.OnCommand(GWBN_CLICKED, id, 0, 0, nullptr); }
  // The posted notifications delivered, then the frame's end.
  void EndFrame() {
    Ui().PumpMessages();
    Ui().DestroyPendingWindows();
  }

  CGWUIManager* manager = nullptr;
  CGWMacroEditFrame* edit = nullptr;
};

TEST_F(MacroIconChooser, ADoubleClickOpensTheChooserOnTheEditorsIcon) {
  // Sent by hand and not through Open(), which always uses the left button.
  edit->OnCommand(GWIBN_DBLCLK, 2, 0, 0, &edit->IconButton());
  EXPECT_FALSE(edit->Chooser().IsCreated()) << "only the left button";
  CGWMacroIconEditFrame& chooser = Open();
  ASSERT_TRUE(chooser.IsCreated());
  EXPECT_EQ(chooser.Text(), u"アイコンエディット");
  EXPECT_EQ(chooser.GetOwner(), edit);
  const RECT& rc = chooser.WindowRect();
  // Left, top, width and height, not the four edges.
  EXPECT_EQ((std::vector<LONG>{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top}),
            (std::vector<LONG>{40, 0, 246, 288}));
  EXPECT_EQ(chooser.ChoiceCategory(), kMacroIconGroup) << "a new macro: the base macro icon";
  EXPECT_EQ(chooser.ChoiceEntry(), 0);
  EXPECT_EQ(chooser.Tabs().GetTabCount(), 3);
  EXPECT_EQ(chooser.Tabs().GetCurTab(), 0);
  EXPECT_TRUE(chooser.View(CGWMacroIconEditFrame::kTabSkill).IsWindowVisible(true));
  EXPECT_FALSE(chooser.View(CGWMacroIconEditFrame::kTabItem).IsWindowVisible(true));
  // A tab click carries the tab's index as its id. The views exist side by side and the click only
  // changes which one is visible.
  chooser.OnCommand(GWTCN_CLICK, CGWMacroIconEditFrame::kTabEmote, 0, 0, &chooser.Tabs());
  EXPECT_FALSE(chooser.View(CGWMacroIconEditFrame::kTabSkill).IsWindowVisible(true));
  EXPECT_TRUE(chooser.View(CGWMacroIconEditFrame::kTabEmote).IsWindowVisible(true));
  // The item view starts with the base macro icon, which reports category 0.
  const CGWIconViewItem* first = chooser.View(CGWMacroIconEditFrame::kTabItem).GetItem(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, u"macro");
  EXPECT_EQ(first->iconId, GetCategoryIconIndex(kMacroIconGroup, 0));
  // The icon is found under kMacroIconGroup, but the entry reports 0 as its category. The chooser
  // has to turn that 0 back into the group when the entry is pressed, as the test of the item
  // view's first entry checks.
  EXPECT_EQ(first->data[0], 0u);
  // The views ask for each item's decoration: the badge over all but the base macro icon.
  for (const uint32_t icon : {GetCategoryIconIndex(kMacroIconGroup, 0), GetCategoryIconIndex(13, 2)}) {
    CGWIconViewDrawInfo info{};
    info.iconId = icon;
    // The address of info travels as a plain integer argument, and the chooser writes the overlay
    // into it during the call, so info must outlive the call.
    chooser.OnCommand(GWIVN_DRAWINFO, 0, reinterpret_cast<uintptr_t>(&info), 0,
                      &chooser.View(CGWMacroIconEditFrame::kTabItem));
    EXPECT_EQ(info.overlayId, icon == GetCategoryIconIndex(kMacroIconGroup, 0) ? 0u : MacroIconDefault()) << icon;
  }
}

TEST_F(MacroIconChooser, OkHandsTheChoiceBackAndTheChooserGoes) {
  CGWMacroIconEditFrame& chooser = Open();
  // A choice other than the base icon, so that the press in the empty view has something to
  // replace.
  chooser.SetChoice(13, 2);
  CGWIconViewCtrl& skills = chooser.View(CGWMacroIconEditFrame::kTabSkill);
  ASSERT_EQ(skills.GetItemCount(), 0) << "no own techniques here";
  chooser.OnCommand(GWIVN_PRESS, 0, 0, 0, &skills);
  EXPECT_EQ(chooser.ChoiceCategory(), kMacroIconGroup) << "a press in an empty view picks the base macro icon";
  // The press above has reset the choice, so it is set again before OK.
  chooser.SetChoice(13, 2);
  Click(chooser, CGWMacroIconEditFrame::kOkId);
  // OK reaches the editor as a posted message, so the editor's icon is checked only after the
  // frame has ended.
  EndFrame();
  EXPECT_FALSE(chooser.IsCreated());
  EXPECT_EQ(edit->IconCategory(), 13u);
  EXPECT_EQ(edit->IconEntry(), 2);
  const uint32_t index = GetCategoryIconIndex(13, 2);
  EXPECT_EQ(edit->IconButton().m_dwIconId, index);
  EXPECT_EQ(edit->IconButton().m_dwOverlayId, MacroIconDefault()) << "the badge over a chosen icon";

  // This is the editor's own OK, which stores macro 12. Until then the chosen icon lives only in
  // the editor.
  edit->OnCommand(GWBN_CLICKED, CGWMacroEditFrame::kOkId, 0, 0, nullptr);
  const t_MacroData* saved = FindMacroData(12);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_dwIconGroup, 13u);
  EXPECT_EQ(saved->m_shIconNumber, 2);
  EXPECT_EQ(saved->m_dwIconIndex, index);
}

TEST_F(MacroIconChooser, TheItemViewsFirstEntryChoosesTheBaseMacroIcon) {
  // Number 0 hides the editor that SetUp opened, so that the later call opens it on the macro
  // stored below.
  manager->ShowMacroEditFrm(0);
  t_MacroData macro;
  CMacroDataCl::InitNewMacro(macro, 12);
  macro.m_dwIconGroup = 13;
  macro.m_shIconNumber = 4;
  // The store takes ownership of a copy, and the local macro is not used again.
  GetMyCharaManagers()->m_pMacros->Put(12, std::make_unique<t_MacroData>(macro));
  manager->ShowMacroEditFrm(12);
  CGWMacroIconEditFrame& chooser = Open();
  EXPECT_EQ(chooser.ChoiceCategory(), 13u) << "the macro's own icon";
  EXPECT_EQ(chooser.ChoiceEntry(), 4);
  chooser.OnCommand(GWTCN_CLICK, CGWMacroIconEditFrame::kTabItem, 0, 0, &chooser.Tabs());
  CGWIconViewCtrl& items = chooser.View(CGWMacroIconEditFrame::kTabItem);
  // Entry 0 of the item view, the one with category 0. The editor must end up with kMacroIconGroup
  // and not with 0.
  chooser.OnCommand(GWIVN_PRESS, 0, 0, 0, &items);
  EXPECT_EQ(items.GetSelectedIndex(), 0);
  Click(chooser, CGWMacroIconEditFrame::kOkId);
  EndFrame();
  EXPECT_EQ(edit->IconCategory(), kMacroIconGroup);
  EXPECT_EQ(edit->IconEntry(), 0);
  EXPECT_EQ(edit->IconButton().m_dwIconId, GetCategoryIconIndex(kMacroIconGroup, 0));
  EXPECT_EQ(edit->IconButton().m_dwOverlayId, 0u) << "no badge over the base macro icon";
}

TEST_F(MacroIconChooser, CancelTheCloseBoxAndHidingTheEditorChangeNothing) {
  struct Case {
    const char* how;
    // The close gets both the fixture and the chooser, because the three ways start in different
    // places: the cancel button, the chooser's own close notification and the window manager.
    std::function<void(MacroIconChooser&, CGWMacroIconEditFrame&)> close;
  };
  const Case cases[] = {
      {"cancel", [](MacroIconChooser& t, CGWMacroIconEditFrame& c) { t.Click(c, CGWMacroIconEditFrame::kCancelId); }},
      {"close box", [](MacroIconChooser&, CGWMacroIconEditFrame& c) { c.OnCommand(1, 0, 0, 0, nullptr); }},
      {"editor hidden", [](MacroIconChooser& t, CGWMacroIconEditFrame&) { t.manager->ShowMacroEditFrm(0); }},
  };
  for (const Case& c : cases) {
    // Shown anew in each round, since the last way hides the editor.
    manager->ShowMacroEditFrm(12);
    CGWMacroIconEditFrame& chooser = Open();
    ASSERT_TRUE(chooser.IsCreated()) << c.how;
    // Entry 7 of group 13 differs from the editor's icon, so a choice handed back by mistake would
    // show below.
    chooser.SetChoice(13, 7);
    c.close(*this, chooser);
    EndFrame();
    // A message posted while the first frame ends is delivered in this second one, before the
    // chooser's state is checked.
    EndFrame();
    EXPECT_FALSE(chooser.IsCreated()) << c.how;
    EXPECT_EQ(edit->IconCategory(), kMacroIconGroup) << c.how;
    EXPECT_EQ(edit->IconEntry(), 0) << c.how;
  }
}

TEST_F(MacroIconChooser, ResizingKeepsTheViewsInsetAndTheButtonsAboveTheBottom) {
  CGWMacroIconEditFrame& chooser = Open();
  // GW_SWP_NOMOVE makes the two zeros meaningless; only the size changes, from 246 x 288 to 300 x
  // 360.
  chooser.SetWindowPos(0, 0, 300, 360, GW_SWP_NOMOVE);
  const RECT& client = chooser.ClientRectScreen();
  RECT page;
  chooser.Tabs().GetPageRect(true, &page);
  // The page rectangle comes in the tab control's own coordinates, the views' rectangles in screen
  // coordinates, so it has to be converted before the two are compared.
  chooser.Tabs().ClientToScreenRect(&page);
  // The hidden views are measured too: a resize must reach them all, or switching tabs would show
  // one at its old size.
  for (int tab = 0; tab < CGWMacroIconEditFrame::kTabs; ++tab) {
    RECT view;
    chooser.View(tab).GetWindowRect(&view);
    EXPECT_EQ((std::vector<LONG>{view.left, view.top, view.right, view.bottom}),
              (std::vector<LONG>{page.left + 2, page.top + 2, page.right - 2, page.bottom - 2}))
        << tab;
  }
  RECT tabs;
  chooser.Tabs().GetWindowRect(&tabs);
  // The tabs end 28 above the client's bottom edge and the buttons start 24 above it, which leaves
  // a gap of 4 between them.
  EXPECT_EQ(tabs.bottom, client.bottom - 28);
  for (uint32_t id : {CGWMacroIconEditFrame::kOkId, CGWMacroIconEditFrame::kCancelId}) {
    RECT button;
    chooser.FindChildByCtrlID(id)->GetWindowRect(&button);
    EXPECT_EQ(button.top, client.bottom - 24) << id;
  }
}

}  // namespace
