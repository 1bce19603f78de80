// The circle's member list: its groups and cells, which rows each mode lets
// be ticked, sorting by column, the actions behind their question, and the
// menu's buttons opening it in their modes.
#include "GuildFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWGuildFrame.h"
#include "CGWGuildMenuFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"

namespace {

using namespace guildtest;
using Btn = CGWGuildMenuFrame::EButton;

// Shows the circle's member list with a fixed set of members and works it as a player would. Hold
// lays out a record run and delivers it to the circle manager; Open then toggles the menu and
// presses one of its buttons, which opens the list in that button's mode. Click and Header pass
// the list its own notifications, and rows are found by the member id kept as row data. An action
// goes from its button to a question, and only the question's answer sends the message.
constexpr uint64_t kA = 0xC0000001000000A1ull, kB = 0xC0000001000000B2ull, kC = 0xC0000001000000C3ull,
                   kD = 0xC0000001000000D4ull, kE = 0xC0000001000000E5ull;

// Message 1302 is the job name that the list prints for job 3, so it is added to the party texts.
std::vector<zorvtest::Sms2Message> Texts() {
  auto texts = PartyTexts();
  texts.push_back({1302, u"魔道士"});
  return texts;
}

// The fields stand in the order of the braces in HoldAll. Rank 0 is an ordinary member, 1 a sub
// leader, 2 the leader and 3 an expelled one; state 0 is off, 1 on and 2 active.
struct t_Member {
  uint64_t id;
  uint32_t number, rank, state;
  const char16_t* name;
  int32_t level, job;
};

class GuildFrameTest : public GuildFixture, public uitest::UiFixture {
 protected:
  GuildFrameTest() : GuildFixture(Texts()) {}
  void SetUp() override {
    GuildFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    menu = dynamic_cast<CGWGuildMenuFrame*>(game->m_pUIManager->GetPlayWindow(kWndGuildMenu));
    list = dynamic_cast<CGWGuildFrame*>(game->m_pUIManager->GetPlayWindow(kWndGuild));
    ASSERT_TRUE(CGWBase::IsCreated(menu));
    ASSERT_TRUE(CGWBase::IsCreated(list));
    // The own record says level 1, so a 33 in the list can only come from the live actor.
    own->SetStatusWord0(33);
  }
  // The windows go before the UI they were made with, and both before the game context.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    GuildFixture::TearDown();
  }
  // The own member (number 1, state 0) at the rank, with the others.
  void Hold(uint32_t dwOwnRank, const std::vector<t_Member>& others) {
    RecordRun run;
    run.Head(kCircle, u"白猫団", 0, 30);
    // Written field by field because RecordRun's Member fixes state 2 and level 12, while the own
    // record needs state 0 and level 1.
    run.Rec(199, 24)
        .U32(4, 1)
        .U64(8, kOwnId)
        .Text(16, u"旅人")
        .U32(80, dwOwnRank)
        .U32(84, 0)
        .U32(88, 1)
        .U32(92, 1);
    for (const t_Member& m : others)
      run.Rec(199, 24)
          .U32(4, m.number)
          .U64(8, m.id)
          .Text(16, m.name)
          .U32(80, m.rank)
          .U32(84, m.state)
          .U32(88, m.level)
          .U32(92, m.job);
    run.End().Stop();
    Deliver(InfoRes(0, 1, kCircle, run));
  }
  // Everyone of the groups: own (active), E and A active, B on, C off; D expelled and off.
  void HoldAll(uint32_t dwOwnRank) {
    // The numbers 5, 3, 2, 6, 4 are out of order on purpose of the checks: rows left in the order
    // of delivery would not match the sorted ones.
    Hold(dwOwnRank, {{kA, 5, 1, 2, u"あ", 20, 3},
                     {kB, 3, 0, 1, u"い", 21, 9},
                     {kC, 2, 0, 0, u"う", 22, 3},
                     {kD, 6, 3, 0, u"え", 23, 3},
                     {kE, 4, 2, 2, u"お", 24, 3}});
  }
  void Press(uint32_t dwButton) { menu->OnCommand(GWBN_CLICKED, dwButton, 0, 0, &menu->Button(dwButton)); }
  // The menu must be hidden beforehand, since Toggle would close an open one; tests that call this
  // again hide both windows first. The data is delivered before, as the list is filled from it.
  void Open(uint32_t dwOwnRank, uint32_t dwButton) {
    HoldAll(dwOwnRank);
    menu->Toggle();
    Press(dwButton);
    ASSERT_TRUE(list->IsWindowVisible(false));
  }
  std::vector<std::u16string> Column(int c) {
    std::vector<std::u16string> cells;
    for (int r = 0; r < list->List().GetRowCount(); ++r) cells.emplace_back(list->List().GetCellText(r, c));
    return cells;
  }
  // Collects the ids of the rows that show a tick box, from top to bottom, whether or not they are
  // ticked.
  std::vector<uint64_t> Tickable() {
    std::vector<uint64_t> ids;
    for (int r = 0; r < list->List().GetRowCount(); ++r)
      if (list->List().IsRowCheckShown(r)) ids.push_back(list->List().GetRowData(r));
    return ids;
  }
  // Gives -1 for an id without a row; Click hands the result on as it is, so it needs an id that
  // is shown.
  int RowOf(uint64_t id) {
    for (int r = 0; r < list->List().GetRowCount(); ++r)
      if (list->List().GetRowData(r) == id) return r;
    return -1;
  }
  void Click(uint64_t id) {
    list->OnCommand(GWHLN_CELLCLICK, static_cast<uint32_t>(RowOf(id)), 0, 0, &list->List());
  }
  void Header(uint32_t column) { list->OnCommand(GWHLN_HEADERCLICK, column, 0, 0, &list->List()); }

  CGWGuildMenuFrame* menu = nullptr;
  CGWGuildFrame* list = nullptr;
};

TEST_F(GuildFrameTest, TheListShowsThreeGroupsWithTheirCells) {
  Open(0, Btn::kList);
  EXPECT_EQ(list->Text(), u"サークル(一覧)");
  EXPECT_EQ(Column(3), (std::vector<std::u16string>{u"旅人", u"お", u"あ", u"い", u"う"}))
      << "active by number (own whatever its state), then on, then off; the expelled off member is left out";
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"1", u"4", u"5", u"3", u"2"}));
  EXPECT_EQ(Column(2), (std::vector<std::u16string>{u"", u"リーダー", u"サブリーダー", u"", u""}));
  EXPECT_EQ(Column(4), (std::vector<std::u16string>{u"33", u"24", u"20", u"21", u""}))
      << "own level live; none off";
  EXPECT_EQ(Column(5)[1], u"魔道士");
  EXPECT_EQ(Column(5)[3], u"なし") << "job 9 is any other job: the fixture's text of message 1307";
  EXPECT_EQ(Column(5)[4], u"");
  EXPECT_EQ(Column(6), (std::vector<std::u16string>{u"Active", u"Active", u"Active", u"On", u"Off"}));
  // Five rows are counted against the limit of 30 from the head; the expelled member D is not
  // among them.
  EXPECT_EQ(list->Count().Text(), u"  5/30");
  EXPECT_EQ(list->GetShownId(), kCircle);
  EXPECT_TRUE(Tickable().empty()) << "the plain list ticks nothing";
  for (uint32_t id = CGWGuildFrame::kWhisper; id <= CGWGuildFrame::kExpel; ++id)
    EXPECT_FALSE(list->Button(id).IsWindowVisible(false));
  // Hiding empties the list and forgets the circle shown, so each opening starts from the
  // manager's data.
  list->ShowWindow(GW_SW_HIDE);
  EXPECT_EQ(list->List().GetRowCount(), 0);
  EXPECT_EQ(list->Count().Text(), u"?/?");
  EXPECT_EQ(list->GetShownId(), 0u);
}

// The own row can never be ticked. Talk and rights offer everyone else, expelling offers only
// ranks below the own (a sub leader gets B and C but not A), and handing over the leadership
// offers only the sub leader.
TEST_F(GuildFrameTest, EachModeTicksItsOwnRows) {
  const struct {
    uint32_t ownRank, button;
    std::u16string caption;
    uint32_t action;
    std::vector<uint64_t> tickable;  // in row order: E(leader), A(sub), B, C
  } cases[] = {
      {0, Btn::kTalk, u"サークル(会話)", CGWGuildFrame::kWhisper, {kE, kA, kB, kC}},
      {2, Btn::kRights, u"サークル(権限)", CGWGuildFrame::kRights, {kE, kA, kB, kC}},
      {2, Btn::kExpel, u"サークル(除名)", CGWGuildFrame::kExpel, {kA, kB, kC}},
      {1, Btn::kExpel, u"サークル(除名)", CGWGuildFrame::kExpel, {kB, kC}},
      {2, Btn::kLeader, u"サークル(交代)", CGWGuildFrame::kLeader, {kA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button * 10 + c.ownRank);
    list->ShowWindow(GW_SW_HIDE);
    menu->ShowWindow(GW_SW_HIDE);
    Open(c.ownRank, c.button);
    EXPECT_EQ(list->Text(), c.caption);
    EXPECT_EQ(Tickable(), c.tickable);
    EXPECT_TRUE(list->Button(c.action).IsWindowVisible(false));
  }
}

TEST_F(GuildFrameTest, TalkAndLeaderTickOneRowRightsAndExpelMany) {
  Open(0, Btn::kTalk);
  // The second click moves the single tick from A to B. In the expel mode below the same clicks
  // add up.
  Click(kA);
  Click(kB);
  EXPECT_FALSE(list->List().IsRowChecked(RowOf(kA))) << "a second tick unticks the first";
  EXPECT_TRUE(list->List().IsRowChecked(RowOf(kB)));
  Click(kB);
  EXPECT_EQ(list->List().GetCheckedCount(), 0) << "clicking a ticked row unticks it";
  Click(kOwnId);
  EXPECT_EQ(list->List().GetCheckedCount(), 0) << "the own row never ticks";
  list->ShowWindow(GW_SW_HIDE);
  menu->ShowWindow(GW_SW_HIDE);
  Open(2, Btn::kExpel);
  Click(kA);
  Click(kC);
  EXPECT_EQ(list->List().GetCheckedCount(), 2);
  Click(kA);
  EXPECT_EQ(list->List().GetCheckedCount(), 1);
}

TEST_F(GuildFrameTest, ActionsAreSentOnlyAfterTheQuestionsOk) {
  Open(2, Btn::kExpel);
  Click(kA);
  Click(kC);
  list->OnCommand(GWBN_CLICKED, CGWGuildFrame::kExpel, 0, 0, &list->Button(CGWGuildFrame::kExpel));
  EXPECT_TRUE(Sent(390).empty()) << "asked first";
  // Answer 2 cancels and leaves the window and its ticks alone, so answer 1 afterwards still finds
  // A and C ticked.
  list->OnCommand(GWN_MSGBOX_ANSWER, CGWGuildFrame::kExpelBox, 2, 0, nullptr);
  EXPECT_TRUE(Sent(390).empty()) << "cancelled";
  EXPECT_TRUE(list->IsWindowVisible(false));
  list->OnCommand(GWN_MSGBOX_ANSWER, CGWGuildFrame::kExpelBox, 1, 0, nullptr);
  EXPECT_FALSE(list->IsWindowVisible(false)) << "the list hides after sending";
  const std::vector<uint8_t> kick = OnlySent(390);
  ASSERT_GE(kick.size(), 32u);
  // The ids end the message at 8 bytes each, so the last 16 bytes hold both; A's row stands above
  // C's.
  EXPECT_EQ(qvk::NGetLE64(&kick[kick.size() - 16]), kA) << "the ticked ids in row order";
  EXPECT_EQ(qvk::NGetLE64(&kick[kick.size() - 8]), kC);
}

TEST_F(GuildFrameTest, ASubLeaderIsRefusedTheLeadersActions) {
  HoldAll(1);
  menu->Toggle();
  // Sets the mode directly instead of through the menu, so that the refusal tested is the one made
  // by the list's own buttons. Each prints its line and sends nothing.
  list->SetMode(CGWGuildFrame::kModeRights);
  const size_t n = Lines().size();
  list->OnCommand(GWBN_CLICKED, CGWGuildFrame::kRights, 0, 0, &list->Button(CGWGuildFrame::kRights));
  list->OnCommand(GWBN_CLICKED, CGWGuildFrame::kLeader, 0, 0, &list->Button(CGWGuildFrame::kLeader));
  EXPECT_EQ(LinesSince(n), (std::vector<std::u16string>{u"リーダー以外は権限を切替できません。",
                                                        u"リーダー以外は交代できません。"}));
  EXPECT_TRUE(Sent(392).empty());
  EXPECT_TRUE(Sent(394).empty());
}

TEST_F(GuildFrameTest, TheNameColumnSortsOnlyTheActiveGroup) {
  Open(0, Btn::kList);
  // The first click on a column sorts upwards and the second downwards, while い and う stay last
  // because they belong to the other groups. A new column starts upwards again, which is why the
  // numbers need two clicks to end as 5, 4, 1.
  Header(3);
  EXPECT_EQ(Column(3), (std::vector<std::u16string>{u"あ", u"お", u"旅人", u"い", u"う"}));
  Header(3);
  EXPECT_EQ(Column(3), (std::vector<std::u16string>{u"旅人", u"お", u"あ", u"い", u"う"})) << "descending";
  Header(2);
  EXPECT_EQ(Column(3), (std::vector<std::u16string>{u"お", u"あ", u"旅人", u"い", u"う"})) << "leader first";
  Header(1);
  Header(1);
  EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"5", u"4", u"1", u"3", u"2"})) << "numbers descending";
}

TEST_F(GuildFrameTest, TheMenuSwitchesAndClosesTheListByMode) {
  Open(2, Btn::kTalk);
  EXPECT_EQ(list->GetMode(), CGWGuildFrame::kModeTalk);
  Press(Btn::kTalk);
  EXPECT_FALSE(list->IsWindowVisible(false)) << "the same mode's button closes it";
  Press(Btn::kTalk);
  Click(kA);
  Press(Btn::kRights);
  EXPECT_TRUE(list->IsWindowVisible(false));
  EXPECT_EQ(list->GetMode(), CGWGuildFrame::kModeRights);
  EXPECT_EQ(list->List().GetCheckedCount(), 0) << "another mode starts with a fresh list";
  // Losing the leadership closes a leader's mode at the next answer.
  HoldAll(0);
  EXPECT_FALSE(list->IsWindowVisible(false));
}

TEST_F(GuildFrameTest, TheListGrowsOnlyInHeight) {
  RECT frame;
  list->GetWindowRect(&frame);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  EXPECT_EQ(w, 392);
  EXPECT_EQ(h, 200);
  // The width stays at 392 whatever is asked, and the height is held between 200 and 600: 900
  // becomes 600, and 100 becomes 200.
  list->SetSize(w + 100, 900);
  list->GetWindowRect(&frame);
  EXPECT_EQ(frame.right - frame.left, 392);
  EXPECT_EQ(frame.bottom - frame.top, 600);
  list->SetSize(w - 50, 100);
  list->GetWindowRect(&frame);
  EXPECT_EQ(frame.right - frame.left, 392);
  EXPECT_EQ(frame.bottom - frame.top, 200);
}

// Without a card in slot 16 the toggle only prints a line asking for one; putting the card back is
// enough for the next toggle to open the menu.
TEST_F(GuildFrameTest, TheWindowToggleOpensTheMenuOnlyWithACard) {
  own->m_pEquipment->DeleteByKey(kCardKey);
  const size_t n = Lines().size();
  game->m_pUIManager->ToggleWindowById(kWndGuildMenu);
  EXPECT_FALSE(menu->IsWindowVisible(false));
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"サークル会員証を装備してください"});
  own->m_pEquipment->Put(16, Card(kCardKey, kCircle), true);
  game->m_pUIManager->ToggleWindowById(kWndGuildMenu);
  EXPECT_TRUE(menu->IsWindowVisible(false));
}

}  // namespace
