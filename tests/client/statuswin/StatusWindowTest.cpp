// The status window in the running field: its pages and tabs, the stat
// allocation bounded by the points granted and by each stat's cap, the
// confirmed allocation on the wire as the request 226 (bytes written out by
// hand) and dropped afterwards, and the user page's rows from the own
// actor's values.
#include "../playin/PlayInFixture.h"

#include "CActorCl.h"
#include "CGWModelessMsgBox.h"
#include "CGWStatusWnd.h"
#include "CGWEditSignBoradFrame.h"
#include "CGWUIManager.h"
#include "CMyCharaDataCl.h"
#include "CalcStatCap.h"
#include "MsgText.h"

#include <bit>
#include <cstring>

namespace {

using playintest::PlayInTest;

// Row k has its down button at 5500 + 2k and its up button at 5501 + 2k, so the odd ids raise and
// the even ones lower.
constexpr uint32_t kUp0 = 5501, kDown0 = 5500, kUp2 = 5505, kDown2 = 5504, kUp1 = 5503;

// With g = 2.5 and L = 50 the terms are trunc(498.0) = 498 and trunc(123.0) = 123, giving 1000 -
// 498 + 123 = 625. At level 200 both terms are equal and cancel to 1000; level 250 is treated as
// 200 and gives the same.
TEST(StatCap, FollowsGrowthAndLevel) {
  // 1000 - trunc(199 g + 0.5) + trunc((L - 1) g + 0.5), L at most 200.
  const struct {
    float g;
    int32_t level;
    int32_t cap;
  } cases[] = {
      {0.0f, 1, 1000}, {2.5f, 50, 625}, {2.5f, 200, 1000}, {2.5f, 250, 1000}, {1.3f, 10, 753}, {1.0f, 1, 801},
  };
  for (const auto& c : cases) EXPECT_EQ(StatCapFor(c.g, c.level), c.cap) << c.g << " " << c.level;
  // This is a plain test without the field fixture, so there is no own actor to read and the
  // result is -1 instead of a cap.
  EXPECT_EQ(CalcStatCap(8), -1) << "without the own actor";
}

class StatusWindow : public PlayInTest {
 protected:
  // The fatal-failure check ends the setup when the field cannot be entered, before the pointers
  // below are read. Clearing the allocation starts each test with no pending points and with the
  // buttons in their cleared state.
  void SetUp() override {
    PlayInTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(EnterField());
    wnd = Context()->m_pUIManager->GetStatusWnd();
    ASSERT_NE(wnd, nullptr);
    own = Context()->m_pActorManager->GetOwnActor();
    ASSERT_NE(own, nullptr);
    page = &wnd->AllocationPage();
    page->ClearAllocation();
  }
  // Points granted, and status parameter 8 (float word 36) with its growth rate.
  void SetPoints(uint32_t points, float param8 = 0.0f, float growth8 = 0.0f) {
    // Writes straight into the status words and does not refresh the page, so button states change
    // only with the next adjust or clear. The float goes in as its bit pattern, since the words
    // are integers. Parameter n is float word n + 28, and the first growth rate belongs to
    // parameter 8.
    own->GetStatus().SetWord(6, points);
    own->GetStatus().SetWord(36, std::bit_cast<uint32_t>(param8));
    Context()->m_pMyCharaData->m_afGrowthRate[0] = growth8;
  }
  // The slot is the control id less 5500: 2k lowers row k, 2k + 1 raises it, 14 confirms and 15
  // clears.
  bool Enabled(int slot) { return (page->Button(slot).GetStyle() & GWS_DISABLED) == 0; }

  CGWStatusWnd* wnd = nullptr;
  CActorCl* own = nullptr;
  CGWUserStatus2* page = nullptr;
};

TEST_F(StatusWindow, IsMadeHiddenWithTheAllocationPageAndFourTabs) {
  EXPECT_EQ(wnd->GetStyle() & GWS_VISIBLE, 0u);
  EXPECT_EQ(wnd->Tabs().GetTabCount(), 4);
  EXPECT_EQ(wnd->Tabs().GetCurTab(), 0);
  EXPECT_NE(page->GetStyle() & GWS_VISIBLE, 0u);
  RECT r;
  page->GetWindowRect(&r);
  RECT c;
  // The client origin is taken to screen coordinates because the page's window rectangle is in
  // them too.
  wnd->GetClientRect(&c);
  POINT origin{c.left, c.top};
  wnd->ClientToScreenPt(&origin, &origin);
  EXPECT_EQ(r.top - origin.y, 200) << "the lower pages start under the tab bar";
  // Selecting a page must hide the one shown before and move the tab with it; going back shows the
  // allocation page again.
  wnd->SelectPage(1);
  EXPECT_EQ(page->GetStyle() & GWS_VISIBLE, 0u);
  EXPECT_EQ(wnd->Tabs().GetCurTab(), 1);
  wnd->SelectPage(0);
  EXPECT_NE(page->GetStyle() & GWS_VISIBLE, 0u);
}

// The refusal comes from AdjustStat itself and not from a disabled button, so the limit holds even
// while the up buttons look available.
TEST_F(StatusWindow, NoPointsRefusesEveryRaise) {
  SetPoints(0);
  for (uint32_t id = 5501; id < 5514; id += 2) EXPECT_FALSE(page->AdjustStat(id)) << id;
  EXPECT_EQ(page->Used(), 0);
  EXPECT_FALSE(Enabled(14)) << "confirm";
  EXPECT_FALSE(Enabled(15)) << "clear";
  EXPECT_TRUE(Enabled(1)) << "after a clear every up button is enabled, even without points";
}

// Raising is limited by the sum over all rows: one point each in rows 0 and 1 uses both, and every
// up button closes, also for rows without points. Taking one back leaves 1 of 2 used and opens
// them all again. Pending points never go below 0 here, as the second down is refused.
TEST_F(StatusWindow, TheLastPointDisablesEveryRaiseAndADownGivesItBack) {
  SetPoints(2, 0.0f);
  EXPECT_TRUE(page->AdjustStat(kUp0));
  EXPECT_TRUE(page->AdjustStat(kUp1));
  EXPECT_FALSE(page->AdjustStat(kUp0)) << "no point left";
  for (int k = 0; k < 7; ++k) EXPECT_FALSE(Enabled(2 * k + 1)) << "up " << k;
  EXPECT_TRUE(Enabled(0) && Enabled(2)) << "the rows with points can go down";
  EXPECT_FALSE(Enabled(4)) << "a row without points cannot";
  EXPECT_TRUE(Enabled(14) && Enabled(15));
  EXPECT_TRUE(page->AdjustStat(kDown0));
  EXPECT_EQ(page->Pending(0), 0);
  EXPECT_FALSE(page->AdjustStat(kDown0)) << "nothing to take back";
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(Enabled(2 * k + 1)) << "up " << k;
  EXPECT_EQ(page->Used(), 1);
}

// Growth 0 makes the cap 1000 at any level, so a parameter at 999 has room for one pending point.
// Row 2 is the row tied to parameter 8. The other four points go to row 0, so all five are used;
// the final down frees both a point and the room under the cap, and the up button needs both.
TEST_F(StatusWindow, ACappedStatTakesOnlyWhatItsCapLeaves) {
  SetPoints(5, 999.0f, 0.0f);  // cap 1000
  EXPECT_TRUE(page->AdjustStat(kUp2));
  EXPECT_FALSE(page->AdjustStat(kUp2)) << "999 + 1 is the cap";
  EXPECT_FALSE(Enabled(5));
  EXPECT_TRUE(Enabled(1)) << "row 0 has no cap";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(page->AdjustStat(kUp0));
  EXPECT_EQ(page->Pending(0), 4);
  EXPECT_EQ(page->Pending(2), 1);
  EXPECT_TRUE(page->AdjustStat(kDown2));
  EXPECT_TRUE(Enabled(5)) << "the cap has room again";
}

TEST_F(StatusWindow, TheConfirmedAllocationGoesOutAsRequest226AndIsDropped) {
  // Lets the loopback server reply, which the last part of the test waits for.
  servers.m_Game.m_Stats.m_bAnswer = true;
  SetPoints(4);
  ASSERT_TRUE(page->AdjustStat(kUp0));
  ASSERT_TRUE(page->AdjustStat(kUp0));
  ASSERT_TRUE(page->AdjustStat(5513));  // row 6
  EXPECT_EQ(page->OnCommand(GWBN_CLICKED, CGWUserStatus2::kConfirmId, 0, 0, nullptr), GW_RESULT_HANDLED);
  auto* box = dynamic_cast<CGWModelessMsgBox*>(page->FindChildByCtrlID(CGWUserStatus2::kBoxId));
  EXPECT_NE(box, nullptr) << "the question is asked first";
  // Several frames are run so that a request sent too early would have reached the server by now.
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(226).empty()) << "nothing before the answer";
  // Answer 1 is the one that sends. The pending points are dropped at once, without waiting for
  // the server, which is why the page is already empty and its confirm button disabled on the next
  // lines.
  page->OnCommand(GWN_MSGBOX_ANSWER, CGWUserStatus2::kBoxId, 1, 0, nullptr);
  EXPECT_EQ(page->Used(), 0);
  EXPECT_FALSE(Enabled(14));
  ASSERT_TRUE(Until([&] { return !GameMessages(226).empty(); }, 200));
  const std::vector<uint8_t> bytes = GameMessages(226).front().m_Bytes;
  // 28 bytes come before the rows, then seven rows of 4 bytes each: 28 + 7 * 4 = 56.
  ASSERT_EQ(bytes.size(), 56u);
  std::vector<uint8_t> expected(56, 0);
  expected[1] = 226;
  expected[3] = 56;
  // Both ids are written lowest byte first, the actor's in 8 bytes from offset 16 and the floor's
  // in 4 from offset 24.
  const uint64_t id = own->m_qwUid;
  for (int i = 0; i < 8; ++i) expected[16 + i] = uint8_t(id >> (8 * i));
  for (int i = 0; i < 4; ++i) expected[24 + i] = uint8_t(own->m_dwFloorId >> (8 * i));
  expected[28] = 2;       // row 0
  expected[28 + 24] = 1;  // row 6
  // The header's message number and the request number are the sender's.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()),
            std::vector<uint8_t>(expected.begin() + 16, expected.end()));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5),
            std::vector<uint8_t>(expected.begin(), expected.begin() + 5));
  // The loopback server grants 5 points and totals of 10: the new status comes back.
  ASSERT_TRUE(Until([&] { return own->GetStatus().GetWord(16) == 12; }, 400));
  // 5 granted less 3 spent leaves 2. The page was given 4 points, which would have left 1, so the
  // value shows that the server's status replaced the local one. Word 22 is row 6's total, 10 + 1.
  EXPECT_EQ(own->GetStatus().GetWord(6), 2u);
  EXPECT_EQ(own->GetStatus().GetWord(22), 11u);
  EXPECT_EQ(own->GetStatus().GetWord(34), 120u) << "row 0 gains 10 a point";
}

// An answer other than 1 leaves the allocation pending so that the player can go on changing it.
// Clearing then drops it locally, again without a request.
TEST_F(StatusWindow, AnotherAnswerKeepsThePointsAndSendsNothing) {
  SetPoints(1);
  ASSERT_TRUE(page->AdjustStat(kUp0));
  page->OnCommand(GWN_MSGBOX_ANSWER, CGWUserStatus2::kBoxId, 2, 0, nullptr);
  EXPECT_EQ(page->Used(), 1);
  EXPECT_EQ(page->OnCommand(GWBN_CLICKED, CGWUserStatus2::kClearId, 0, 0, nullptr), GW_RESULT_HANDLED);
  EXPECT_EQ(page->Used(), 0);
  for (int i = 0; i < 10; ++i) PumpFrame();
  EXPECT_TRUE(GameMessages(226).empty());
}

// RowValue returns the text and writes the row's colour through its pointer, so each colour check
// belongs to the call just before it.
TEST_F(StatusWindow, TheUserPageRowsShowTheOwnValues) {
  CGWUserStatus& user = wnd->UserPage();
  uint32_t color = 0;
  own->GetStatus().SetWord(0, 37);
  // Row 0 is the level as a bare number, while row 7 below pads its value to eight characters.
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 0, &color, user), u"37");
  own->GetStatus().SetWord(1, 4321);
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 7, &color, user), u"    4321");
  own->GetStatus().SetWord(0, 250);
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 6, &color, user), GetMsgText(9309)) << "the top level shows no numbers";
  own->m_dwPartyId = 0;
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 4, &color, user), GetMsgText(9309)) << "no party";
  own->m_TitleName = u"勇者";
  own->m_dwTitleNameValue = 1;
  EXPECT_EQ(CGWUserStatus::RowValue(*own, 3, &color, user), u"勇者");
  EXPECT_EQ(color, 0xFF007896u) << "a title of kind 1";
  own->m_dwTitleNameValue = 0;
  CGWUserStatus::RowValue(*own, 3, &color, user);
  EXPECT_EQ(color, 0xFF50463Cu);
  // Rank marks: one for each of 0, 10, 35, 65, 90 that trunc(parameter 23) exceeds.
  const std::u16string mark = GetMsgText(9312);
  const struct {
    float value;
    size_t marks;
    uint32_t color;
  } ranks[] = {{0.0f, 0, 0xFF0000FF}, {10.0f, 1, 0xFF0000FF}, {11.0f, 2, 0xFF0000FF},
               {90.9f, 4, 0xFF0000FF}, {91.0f, 5, 0xFFFFFF00}};
  // The value is truncated before it is compared, and a threshold must be exceeded: 10.0 passes
  // only 0 and earns one mark, 11.0 passes 0 and 10. 90.9 counts as 90 and stays at four; 91.0
  // earns the fifth mark, and with it the other colour.
  for (const auto& r : ranks) {
    own->GetStatus().SetWord(51, std::bit_cast<uint32_t>(r.value));  // parameter 23 is float word 51
    std::u16string expected;
    for (size_t i = 0; i < r.marks; ++i) expected += mark;
    // The row's text is cut to 32 characters, so the expected marks are cut the same way.
    EXPECT_EQ(CGWUserStatus::RowValue(*own, 8, &color, user), expected.substr(0, 32)) << r.value;
    EXPECT_EQ(color, r.color) << r.value;
  }
}

// The label reaches the page only through the refresh call. An empty label still leaves one line,
// so the count stays at 1 and does not drop to 0.
TEST_F(StatusWindow, TheSignboardLineFollowsTheOwnLabel) {
  own->SetLabel(0, u"よろしく");
  Context()->m_pUIManager->RefreshStatusSignboard();
  const CGWMsgTextListCtrl& comment = wnd->UserPage().Comment();
  ASSERT_EQ(comment.GetLineCount(), 1);
  EXPECT_EQ(comment.GetLine(0).m_strText, u"よろしく");
  EXPECT_EQ(comment.GetLine(0).m_dwColor, 0xFF50463Cu);
  own->SetLabel(0, u"");
  Context()->m_pUIManager->RefreshStatusSignboard();
  EXPECT_EQ(wnd->UserPage().Comment().GetLineCount(), 1) << "the line is replaced, not added to";
}

}  // namespace

namespace {

class SignboardEditor : public StatusWindow {
 protected:
  // The label, the flag and the serial are set before the page is selected, because opening the
  // tab is what loads them into the editor. The serial 41 is the base for the next one, 42.
  void SetUp() override {
    StatusWindow::SetUp();
    editor = &wnd->SignboardPage();
    own->SetLabel(0, u"こんにちは");
    own->SetStatusFlags2(own->GetStatus().m_dwFlags2 & ~4u);
    own->m_shSignBoard = 41;
    wnd->SelectPage(2);
  }
  // Runs some frames after the click, so that a test expecting no request has given one the time
  // to appear.
  void Confirm() {
    editor->OnCommand(GWBN_CLICKED, CGWEditSignBoradFrame::kConfirmId, 0, 0, nullptr);
    for (int i = 0; i < 10; ++i) PumpFrame();
  }
  CGWEditSignBoradFrame* editor = nullptr;
};

// Loading the tab must not itself count as an edit: confirming right afterwards finds no change
// and sends nothing.
TEST_F(SignboardEditor, TheTabLoadsTheOwnSignboardAndNoChangeSendsNothing) {
  EXPECT_NE(editor->GetStyle() & GWS_VISIBLE, 0u);
  EXPECT_EQ(std::u16string(editor->EditText()), u"こんにちは");
  EXPECT_EQ(editor->Check().GetCheck(), 0);
  EXPECT_EQ(editor->CheckChanges(), CGWEditSignBoradFrame::kNoChange);
  Confirm();
  EXPECT_TRUE(GameMessages(243).empty());
}

TEST_F(SignboardEditor, TheCheckBoxAloneSendsTheTextUnchangedWithTheNextSerial) {
  editor->Check().SetCheck(1);
  EXPECT_EQ(editor->CheckChanges(), CGWEditSignBoradFrame::kChanged);
  Confirm();
  ASSERT_TRUE(Until([&] { return !GameMessages(243).empty(); }, 200));
  const std::vector<uint8_t> bytes = GameMessages(243).front().m_Bytes;
  // The text starts at offset 28 and fills the rest, 40 bytes or 20 UTF-16 units. The five
  // characters here take 10 bytes and the remainder must be zero.
  ASSERT_EQ(bytes.size(), 68u);
  std::vector<uint8_t> expected(68, 0);
  expected[0] = 0x80;  // compressed when smaller
  expected[1] = 243;
  expected[3] = 68;
  for (int i = 0; i < 8; ++i) expected[12 + i] = uint8_t(own->m_qwUid >> (8 * i));
  for (int i = 0; i < 4; ++i) expected[20 + i] = uint8_t(own->m_dwFloorId >> (8 * i));
  // The check box state is at offset 24 and the serial at 26, one more than the own signboard's
  // 41.
  expected[24] = 1;
  expected[26] = 42;
  const std::u16string text = u"こんにちは";
  for (size_t i = 0; i < text.size(); ++i) {
    expected[28 + 2 * i] = uint8_t(text[i]);
    expected[29 + 2 * i] = uint8_t(text[i] >> 8);
  }
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 12, bytes.end()),
            std::vector<uint8_t>(expected.begin() + 12, expected.end()));
  EXPECT_EQ(bytes[1], expected[1]);
  EXPECT_EQ(bytes[3], expected[3]);
  // The loopback server's answer (244) makes it the own signboard.
  ASSERT_TRUE(Until([&] { return own->m_shSignBoard == 42; }, 400));
  EXPECT_NE(own->GetStatus().m_dwFlags2 & 4u, 0u);
}

// 0x7FFF is the largest signed 16-bit value, so the next serial starts again at 1, passing over 0
// and the negative values. The new text is what makes the confirm send.
TEST_F(SignboardEditor, TheLastSerialWrapsToOne) {
  own->m_shSignBoard = 0x7FFF;
  editor->Edit().SetEditText(u"やあ");
  Confirm();
  ASSERT_TRUE(Until([&] { return !GameMessages(243).empty(); }, 200));
  EXPECT_EQ(qvk::NGetLE16(&GameMessages(243).front().m_Bytes[26]), 1u);
}

// Twenty characters are put in and the edit keeps the first eighteen at most, so the text is
// already bounded before a request is built from it.
TEST_F(SignboardEditor, TheEditTakesNoMoreThanTheRequestCarries) {
  editor->Edit().SetEditText(u"あいうえおかきくけこさしすせそたちつてと");
  EXPECT_EQ(std::u16string(editor->EditText()).size(), 18u);
}

}  // namespace
