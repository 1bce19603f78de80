// The chat filter frame of the play screen: its tabs and pages, each page's
// check boxes and face-time choice writing the chat window's own player
// options, the group and row controls changing, saving and applying the
// filter at once (the chat window refilled), the defaults button, and the
// per-window face-chat option ids.
#include "../ui/UiTestWindows.h"
#include "ChatActors.h"

#include "CGWChat.h"
#include "CGWChatFilterFrame.h"
#include "CGWChatFilterSettingCtrl.h"
#include "CGWChatFilterWnd.h"
#include "CGWChatWndManager.h"
#include "CGWOptChatFilterOne.h"
#include "CGWOptChatWnd.h"
#include "CGWPlayWindows.h"
#include "CGWScrollBarCtrl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "Chat/FaceChatOptions.h"

#include <Gam_CNGameProperty.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds the play screen's windows on a test game context and sends their controls the
// notifications that clicks would send. A change is then looked for where it must arrive: in the
// control, in the player options or the filter in memory, in the filter file, and in the chat
// window's log. Changes made directly to the options or the filter reach the controls only through
// a refresh, which several tests use to tell stored values from those merely shown. Windows count
// from 1 to 3, while groups and rows count from 0.
constexpr int32_t kDrawFaceChat2 = 18, kDrawMyFaceChat2 = 19, kDrawOtherFaceChat2 = 20, kFaceTime2 = 21;
// Windows 2 and 3 each have a block of four ids, 18 to 21 and 22 to 25, in the order of window 1's
// ids 6 to 9.
constexpr int32_t kDrawFaceChat3 = 22, kFaceTime3 = 25;

// For ids 6 to 9, window 2 adds 12 and window 3 adds 16, so option 8 becomes 20 in window 2. Ids
// just outside that range (5 and 10) and window numbers other than 2 and 3 leave the id as it is.
TEST(FaceChatOptionIds, PerChatWindow) {
  struct Case {
    uint32_t window, option, expected;
  } cases[] = {{1, 6, 6}, {1, 9, 9},   {2, 6, 18}, {2, 7, 19}, {2, 8, 20}, {2, 9, 21}, {3, 6, 22},
               {3, 9, 25}, {2, 5, 5},  {3, 10, 10}, {4, 6, 6},  {0, 9, 9}};
  for (const Case& c : cases)
    EXPECT_EQ(ResolveFaceChatOptionId(c.window, c.option), c.expected) << c.window << " " << c.option;
}

class ChatFilterWindowsTest : public questiontest::QuestionFixture, public uitest::UiFixture {
 protected:
  ChatFilterWindowsTest()
      : QuestionFixture({{9805, u"%d秒"}, {9806, u"窓1"}, {9807, u"窓2"}, {9808, u"窓3"}, {9809, u"初期設定"},
                         {9810, u"閉じる"}, {9813, u"会話"}, {9814, u"システム"}}) {}
  // The filter gets a path in the test's folder before any window exists, so whatever the controls
  // save lands there. The play windows must be made before the frame can be fetched from the
  // manager, and the final refresh fills the controls from the filter.
  void SetUp() override {
    QuestionFixture::SetUp();
    filter = game->m_pChatData->GetFilter();
    ASSERT_NE(filter, nullptr);
    path = (folder.Path() / "chatfilter.cfs").string();
    filter->SetPath(path);
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = dynamic_cast<CGWChatFilterFrame*>(game->m_pUIManager->GetPlayWindow(kWndChatFilter));
    ASSERT_NE(frame, nullptr);
    chats = game->m_pUIManager->GetChatManager();
    frame->RefreshAll();
  }
  // Takes things down in the reverse order of SetUp: the windows go while the UI and the game
  // context they use still exist.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    QuestionFixture::TearDown();
  }
  // A control's notification to its owner, as a click sends it.
  void Notify(CGWBase& control, uint32_t code, uintptr_t a) {
    // The notification is posted, so it waits in the queue. Without the pump the owner would not
    // have handled it when the test checks the result.
    control.PostNotify(control.GetOwner(), code, a, 0, 0, &control);
    Ui().PumpMessages();
  }
  // The box gets its new state first, because the notification carries only the control's id and
  // does not flip the box.
  void Click(CGWCheckBoxCtrl& box, int state) {
    box.SetCheck(state);
    Notify(box, GWCHN_CLICKED, box.GetCtrlID());
  }
  // The window counts from 1 and the group from 0: Group(1, 1) is the second group of window 1,
  // with key 1000.
  CGWChatFilterSettingCtrl& Group(int window, size_t i) {
    return *frame->GetPage(window)->GetList()->GetGroup(i);
  }
  static bool Shown(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  static bool Enabled(const CGWBase& w) { return (w.GetStyle() & GWS_DISABLED) == 0; }
  static RECT Rect(const CGWBase& w) {
    RECT rc;
    w.GetWindowRect(&rc);
    return rc;
  }
  // Reads the file anew at each call. A file that cannot be opened gives no bytes, so
  // FileHasRecord then answers false.
  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Whether the file holds the record {window, category, value, 0}.
  bool FileHasRecord(uint32_t window, uint32_t category, uint32_t value) const {
    const std::vector<uint8_t> bytes = FileBytes();
    // Records of 16 bytes follow the head. The bound is tested on the record's end, so an empty
    // file or an incomplete last record is not read.
    for (size_t at = CChatTypeFilter::kHeadSize; at + 16 <= bytes.size(); at += 16)
      if (U32At(bytes, at) == window && U32At(bytes, at + 4) == category && U32At(bytes, at + 8) == value &&
          U32At(bytes, at + 12) == 0)
        return true;
    return false;
  }
  qvk::CNGameProperty& Options() { return *game->m_pPlayerOption; }

  CChatTypeFilter* filter = nullptr;
  std::string path;
  CGWChatFilterFrame* frame = nullptr;
  CGWChatWndManager* chats = nullptr;
};

TEST_F(ChatFilterWindowsTest, FrameLayoutAndPages) {
  RECT client;
  frame->GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  const RECT tabs = Rect(frame->Tabs());  // at the client's origin
  EXPECT_EQ(tabs.right - tabs.left, w);
  EXPECT_EQ(tabs.bottom - tabs.top, 24);
  EXPECT_EQ(frame->Tabs().GetTabCount(), 3);
  EXPECT_EQ(frame->Tabs().GetCurTab(), 1);
  for (int n = 1; n <= 3; ++n) {
    CGWOptChatWnd* page = frame->GetPage(n);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetChatWindow(), uint32_t(n));
    EXPECT_EQ(Shown(*page), n == 1);
    const RECT rc = Rect(*page);
    EXPECT_EQ(rc.top - tabs.top, 24);
    EXPECT_EQ(rc.left, tabs.left);
    EXPECT_EQ(rc.right - rc.left, w);
    // The 52 are 24 for the tab strip, 24 for the button row and a gap of 4 between page and
    // buttons.
    EXPECT_EQ(rc.bottom - rc.top, h - 52);
  }
  const RECT close = Rect(frame->CloseButton()), defaults = Rect(frame->DefaultsButton());
  EXPECT_EQ(close.right, tabs.left + w);
  EXPECT_EQ(close.top - tabs.top, h - 24);
  EXPECT_EQ(close.bottom - close.top, 24);
  EXPECT_EQ(defaults.right, close.left - 8);
  EXPECT_EQ(defaults.top, close.top);

  // The frame's tabs are numbered from 1, like the chat windows; the tabs in the filter rows use 0
  // and 1.
  Notify(frame->Tabs(), GWTCN_CLICK, 3);
  EXPECT_EQ(frame->Tabs().GetCurTab(), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Shown(*frame->GetPage(n)), n == 3);
  game->m_pUIManager->SelectChatFilterTab(2);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Shown(*frame->GetPage(n)), n == 2);

  // Shown first, so that the check below proves the close button hid the frame and not that it was
  // hidden all along.
  frame->ShowWindow(GW_SW_NORMAL);
  Notify(frame->CloseButton(), GWBN_CLICKED, CGWChatFilterFrame::kCloseId);
  EXPECT_FALSE(Shown(*frame));
}

TEST_F(ChatFilterWindowsTest, ListGroupsRowsAndScrolling) {
  CGWChatFilterWnd* list = frame->GetPage(1)->GetList();
  ASSERT_EQ(list->GetGroupCount(), 2u);
  const uint32_t keys1[] = {2, 5, 6, 3};
  // Other tests reach rows by their place in these lists: row 0 is key 8, row 5 is 1201 and row 6
  // is 1301. A new order here means new indexes there.
  const uint32_t keys2[] = {8, 1100, 1200, 1300, 1101, 1201, 1301, 1102, 1202, 1302, 1050};
  CGWChatFilterSettingCtrl& g1 = *list->GetGroup(0);
  CGWChatFilterSettingCtrl& g2 = *list->GetGroup(1);
  EXPECT_EQ(g1.GetKey(), 1u);
  EXPECT_EQ(g2.GetKey(), 1000u);
  ASSERT_EQ(g1.GetRowCount(), std::size(keys1));
  ASSERT_EQ(g2.GetRowCount(), std::size(keys2));
  for (size_t i = 0; i < std::size(keys1); ++i) EXPECT_EQ(g1.GetRow(i)->GetKey(), keys1[i]);
  for (size_t i = 0; i < std::size(keys2); ++i) EXPECT_EQ(g2.GetRow(i)->GetKey(), keys2[i]);
  // Check box line 16, rows 24 high indented 16, 8 after the last row.
  const RECT r1 = Rect(g1), r2 = Rect(g2), listRc = Rect(*list);
  EXPECT_EQ(r1.bottom - r1.top, 16 + 4 * 24 + 8);
  EXPECT_EQ(r2.bottom - r2.top, 16 + 11 * 24 + 8);
  EXPECT_EQ(r2.top, r1.bottom);
  // The groups are 16 narrower than the list, which leaves room for the vertical scroll bar.
  EXPECT_EQ(r1.right - r1.left, listRc.right - listRc.left - 16);
  const RECT row = Rect(*g1.GetRow(0));
  EXPECT_EQ(row.left - r1.left, 16);
  EXPECT_EQ(row.top - r1.top, 16);
  EXPECT_EQ(row.bottom - row.top, 24);
  // The content is taller than the list: scrolling moves the groups by pages of 24.
  const int content = 16 + 4 * 24 + 8 + 16 + 11 * 24 + 8;
  const int view = listRc.bottom - listRc.top;
  // The content is 120 + 288 = 408 high. If the list ever grows to that height, the scrolling
  // checks below lose their ground, so the test stops here.
  ASSERT_GT(content, view);
  EXPECT_TRUE(list->IsScrollBarVisible(GW_SB_VERT));
  CGWScrollBarCtrl* bar = list->GetScrollBarCtrl(GW_SB_VERT);
  ASSERT_NE(bar, nullptr);
  // The bar counts steps of 24, not pixels. With a view of 300, for example, 108 are left over:
  // 108 / 24 gives 4 whole steps, and one more brings in the rest. Position 2 therefore moves the
  // groups up by 48.
  EXPECT_EQ(bar->GetMax(), (content - view) / 24 + 1);
  EXPECT_EQ(bar->GetPage(), 24);
  Notify(*bar, GWSBN_POSCHANGED, 2);
  EXPECT_EQ(Rect(g1).top, r1.top - 48);
  EXPECT_EQ(Rect(g2).top, r2.top - 48);
}

TEST_F(ChatFilterWindowsTest, ShowCheckFollowsTheChatWindows) {
  CGWCheckBoxCtrl& show1 = frame->GetPage(1)->Check(CGWOptChatWnd::kShowCheck);
  CGWCheckBoxCtrl& show2 = frame->GetPage(2)->Check(CGWOptChatWnd::kShowCheck);
  // The box's enabled state is checked only after an update of the windows, here and after each
  // change below.
  Ui().UpdateWindows();
  EXPECT_EQ(show1.GetCheck(), 1);
  EXPECT_FALSE(Enabled(show1)) << "the last visible chat window cannot be hidden";
  Click(show2, 1);
  EXPECT_TRUE(chats->IsWindowVisible(2));
  Ui().UpdateWindows();
  EXPECT_TRUE(Enabled(show1));
  Click(show1, 0);
  EXPECT_FALSE(chats->IsWindowVisible(1));
  // False as the second argument shows the window: window 1 was hidden just above, and its box is
  // expected to be ticked again. The change comes from outside the frame, so the box must follow
  // the chat window and not just its own clicks.
  chats->ShowWindow(1, false, true);
  Ui().UpdateWindows();
  EXPECT_EQ(show1.GetCheck(), 1);
}

TEST_F(ChatFilterWindowsTest, FaceOptionsAreTheWindowsOwn) {
  CGWOptChatWnd& page = *frame->GetPage(2);
  CGWCheckBoxCtrl& face = page.Check(CGWOptChatWnd::kFaceCheck);
  CGWCheckBoxCtrl& mine = page.Check(CGWOptChatWnd::kMyFaceCheck);
  CGWCheckBoxCtrl& others = page.Check(CGWOptChatWnd::kOtherFaceCheck);
  // Written straight to the options, so the page shows it only after Refresh.
  Options().SetInt(kDrawMyFaceChat2, 0);
  page.Refresh();
  EXPECT_EQ(face.GetCheck(), 1);
  EXPECT_EQ(mine.GetCheck(), 0);
  EXPECT_EQ(others.GetCheck(), 1);

  Click(face, 0);
  EXPECT_EQ(Options().GetInt(kDrawFaceChat2), 0);
  EXPECT_EQ(Options().GetInt(kOptDrawFaceChat), 1) << "window 1's option untouched";
  EXPECT_FALSE(Enabled(mine));
  EXPECT_FALSE(Enabled(others));
  // Turning faces off disables the two lower boxes but leaves their options alone, one 0 and the
  // other 1, so both choices are still there when faces are turned on again.
  EXPECT_EQ(Options().GetInt(kDrawMyFaceChat2), 0);
  EXPECT_EQ(Options().GetInt(kDrawOtherFaceChat2), 1);
  Click(face, 1);
  EXPECT_TRUE(Enabled(mine));
  Click(others, 0);
  EXPECT_EQ(Options().GetInt(kDrawOtherFaceChat2), 0);

  CGWComboBoxCtrl& time = page.FaceTime();
  EXPECT_EQ(time.m_Popup.GetCurSel(), 1);
  // Calls the page's handler directly, so there is no queue to pump. The second argument is the
  // picked item, counted from 0; 3 is the first value past the end and must leave the option at 2.
  page.OnCommand(GWCBN_PICKED, 2, 0, 0, &time.m_Popup);
  EXPECT_EQ(Options().GetInt(kFaceTime2), 2);
  page.OnCommand(GWCBN_PICKED, 3, 0, 0, &time.m_Popup);
  EXPECT_EQ(Options().GetInt(kFaceTime2), 2) << "only the three items choose";
  Options().SetInt(kFaceTime2, 0);
  page.Refresh();
  EXPECT_EQ(time.m_Popup.GetCurSel(), 0);
}

TEST_F(ChatFilterWindowsTest, GroupHidesItsParentAndKeepsTheRows) {
  CGWChatFilterSettingCtrl& system = Group(1, 1);
  CGWOptChatFilterOne& emote = *system.GetRow(0);
  EXPECT_EQ(system.Check().GetCheck(), 1);
  // In a row, tab 1 hides the kind and tab 0 shows it, so the tab index is also the value stored
  // in the record.
  Notify(emote.Tabs(), GWTCN_CLICK, 1);
  EXPECT_EQ(filter->IsCategoryHidden(1, 8, false), 1u);
  EXPECT_TRUE(FileHasRecord(1, 8, 1));

  // The group's box works the other way round: unticked stores 1, hidden, under the group's own
  // key 1000.
  Click(system.Check(), 0);
  EXPECT_EQ(filter->IsCategoryHidden(1, 1000, false), 1u);
  EXPECT_TRUE(FileHasRecord(1, 1000, 1));
  EXPECT_FALSE(FileHasRecord(2, 1000, 1)) << "only that window";
  for (size_t i = 0; i < system.GetRowCount(); ++i) {
    EXPECT_FALSE(Enabled(*system.GetRow(i)));
    EXPECT_FALSE(Enabled(system.GetRow(i)->Tabs()));
  }
  // Rows of the other group stay usable, as only the rows under the unticked box are disabled.
  EXPECT_TRUE(Enabled(*Group(1, 0).GetRow(0)));

  Click(system.Check(), 1);
  EXPECT_EQ(filter->IsCategoryHidden(1, 1000, false), 0u);
  EXPECT_TRUE(Enabled(emote.Tabs()));
  // Rereads the stored filter, so the next check proves that the row's value was kept there and
  // not only in its control.
  frame->RefreshAll();
  EXPECT_EQ(emote.Tabs().GetCurTab(), 1) << "the row's own value stays";
  EXPECT_EQ(system.Check().GetCheck(), 1);
}

TEST_F(ChatFilterWindowsTest, RowHidesItsKindAndRefillsTheWindow) {
  // Line kinds and filter keys are different numbers: this line of kind 1 belongs to the row with
  // key 2, while the party line of kind 4 is left alone by it.
  chats->AddLine(1, 0, 0, u"こんにちは", 0xFFFFFFFF);
  chats->AddLine(4, 0, 0, u"パーティ", 0xFFFFFFFF);
  CGWChat* chat = chats->GetWindow(1);
  ASSERT_EQ(chat->GetLog().GetLineCount(), 2);
  CGWOptChatFilterOne& say = *Group(1, 0).GetRow(0);
  ASSERT_EQ(say.GetKey(), 2u);
  Notify(say.Tabs(), GWTCN_CLICK, 1);
  EXPECT_EQ(say.Tabs().GetCurTab(), 1);
  EXPECT_TRUE(FileHasRecord(1, 2, 1));
  ASSERT_EQ(chat->GetLog().GetLineCount(), 1);
  EXPECT_EQ(chat->GetLog().GetLine(0).m_strText, u"パーティ");
  // The hidden line comes back, so hiding removes it only from the window's log. Showing it again
  // writes a record with value 0 instead of dropping the record.
  Notify(say.Tabs(), GWTCN_CLICK, 0);
  EXPECT_EQ(chat->GetLog().GetLineCount(), 2);
  EXPECT_TRUE(FileHasRecord(1, 2, 0));
}

TEST_F(ChatFilterWindowsTest, RefreshShowsTheStoredFilter) {
  // Set in the filter itself, past the controls, so only RefreshAll can bring the values into the
  // frame.
  filter->SetHidden(3, 1, 1, false);
  filter->SetHidden(3, 1301, 1, false);
  frame->RefreshAll();
  CGWChatFilterSettingCtrl& chat = Group(3, 0);
  EXPECT_EQ(chat.Check().GetCheck(), 0);
  // The rows under a hidden group are disabled but still show their own values, as the next checks
  // read them.
  EXPECT_FALSE(Enabled(*chat.GetRow(0)));
  EXPECT_EQ(chat.GetRow(2)->Tabs().GetCurTab(), 0) << "whisper is shown in window 3 by default";
  EXPECT_EQ(chat.GetRow(0)->Tabs().GetCurTab(), 1) << "say is hidden in window 3 by default";
  // Row 6 is key 1301, hidden above. Its neighbour, row 5 with key 1201, must stay shown.
  EXPECT_EQ(Group(3, 1).GetRow(6)->Tabs().GetCurTab(), 1);
  EXPECT_EQ(Group(3, 1).GetRow(5)->Tabs().GetCurTab(), 0);
}

TEST_F(ChatFilterWindowsTest, DefaultsButtonResetsEverything) {
  // Each setting is first moved away from its default, so the button has to change it for the
  // checks to pass. As above, false opens the windows.
  chats->ShowWindow(2, false, true);
  chats->ShowWindow(3, false, true);
  // The cast is needed because a braced list in a range loop must have elements of one type.
  for (int32_t id : {int32_t(kOptDrawFaceChat), kDrawFaceChat2, kDrawFaceChat3}) Options().SetInt(id, 0);
  Options().SetInt(kFaceTime3, 2);
  filter->SetHidden(1, 2, 1, true);
  filter->SetHidden(2, 2, 1, true);

  Notify(frame->DefaultsButton(), GWBN_CLICKED, CGWChatFilterFrame::kDefaultsId);
  EXPECT_TRUE(chats->IsWindowVisible(1));
  EXPECT_FALSE(chats->IsWindowVisible(2));
  EXPECT_FALSE(chats->IsWindowVisible(3));
  for (int32_t id : {int32_t(kOptDrawFaceChat), kDrawFaceChat2, kDrawFaceChat3}) EXPECT_EQ(Options().GetInt(id), 1);
  EXPECT_EQ(Options().GetInt(kFaceTime3), 1);
  EXPECT_EQ(filter->IsCategoryHidden(1, 2, false), 0u);
  EXPECT_EQ(filter->IsCategoryHidden(2, 2, false), 0u);
  // A shown kind is written as a record with value 0, so the file states the default and does not
  // just lack the hidden one.
  EXPECT_TRUE(FileHasRecord(2, 2, 0)) << "the defaults are saved";
  EXPECT_FALSE(FileHasRecord(1, 2, 1));
  // The test calls no refresh here: the button's handler itself must bring the controls up to
  // date.
  EXPECT_EQ(frame->GetPage(2)->Check(CGWOptChatWnd::kFaceCheck).GetCheck(), 1);
  EXPECT_EQ(Group(1, 0).GetRow(0)->Tabs().GetCurTab(), 0);
}

}  // namespace
