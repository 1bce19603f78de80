// The circle menu of the play screen: its buttons by the own rank, the
// toggle with and without a card, the dissolve question, and the menu
// following the card and the manager's answers.
#include "GuildFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWGuildMenuFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"

namespace {

using namespace guildtest;
using Btn = CGWGuildMenuFrame::EButton;

// Runs the real circle menu inside an initialised UI manager. SetUp builds the play windows on top
// of the guild fixture and fetches the menu by its window id. The tests change the held circle,
// the worn card or the server's answers, hand button and message box commands straight to the
// menu, and read back its visibility, button styles, chat lines and sent messages. The guild
// fixture comes up first because it supplies the game object that owns the UI manager.
class GuildMenuTest : public GuildFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    GuildFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    menu = dynamic_cast<CGWGuildMenuFrame*>(game->m_pUIManager->GetPlayWindow(kWndGuildMenu));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsCreated());
  }
  // Undoes SetUp in reverse: the play windows go before the Ui they were created on, and the game
  // that holds the manager goes last.
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    GuildFixture::TearDown();
  }
  bool Shown() const { return menu->IsWindowVisible(false); }
  // Entry i belongs to button id kList + i, so the expected tables rely on the ids running without
  // a gap from kList to kEvent, eight in all.
  std::vector<bool> Enabled() {
    std::vector<bool> on;
    for (uint32_t id = Btn::kList; id <= Btn::kEvent; ++id) on.push_back((menu->Button(id).GetStyle() & GWS_DISABLED) == 0);
    return on;
  }
  CGWGuildMenuFrame* menu = nullptr;
};

TEST_F(GuildMenuTest, ButtonsFollowTheOwnRank) {
  EXPECT_EQ(Enabled(), std::vector<bool>(8, false)) << "all disabled at creation";
  const struct {
    uint32_t rank;
    uint32_t state;
    std::vector<bool> on;  // list, talk, rights, expel, leader, dissolve, board, event
  } cases[] = {
      {0, 0, {true, true, false, false, false, false, false, false}},
      {1, 0, {true, true, false, true, false, false, false, false}},
      {2, 0, {true, true, true, true, true, true, false, false}},
      {3, 0, {true, true, false, false, false, false, false, false}},
      {2, 1, {false, false, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // Rank and state fold into one number for the failure output: 21 is rank 2 in state 1, where
    // even the leader's buttons are off.
    SCOPED_TRACE(c.rank * 10 + c.state);
    HoldCircle(c.rank, 0, c.state);
    menu->UpdateButtons();
    EXPECT_EQ(Enabled(), c.on);
  }
}

TEST_F(GuildMenuTest, TheToggleNeedsACardAndAsksForTheCircle) {
  own->m_pEquipment->DeleteByKey(kCardKey);
  const size_t n = Lines().size();
  menu->Toggle();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"サークル会員証を装備してください"});
  own->m_pEquipment->Put(16, Card(kCardKey, kCircle), true);
  menu->Toggle();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Sent(384).size(), 1u) << "the circle's data is asked for on showing";
  menu->Toggle();
  EXPECT_FALSE(Shown());
}

TEST_F(GuildMenuTest, DissolveAsksFirstAndOnlyALeader) {
  HoldCircle(0, 0);
  menu->Toggle();
  size_t n = Lines().size();
  menu->OnCommand(GWBN_CLICKED, Btn::kDisband, 0, 0, &menu->Button(Btn::kDisband));
  EXPECT_EQ(LinesSince(n), std::vector<std::u16string>{u"リーダー以外は解散できません。"});
  // The other character gets rank 3, which does not count as a remaining member; with rank 0 the
  // leader would be refused for not being alone.
  HoldCircle(2, 3);
  menu->OnCommand(GWBN_CLICKED, Btn::kDisband, 0, 0, &menu->Button(Btn::kDisband));
  EXPECT_TRUE(Sent(381).empty()) << "not before the answer";
  // The third argument carries the answer: 2 leaves menu and circle alone, 1 sends the request and
  // hides the menu.
  menu->OnCommand(GWN_MSGBOX_ANSWER, CGWGuildMenuFrame::kDisbandBox, 2, 0, nullptr);
  EXPECT_TRUE(Sent(381).empty()) << "cancelled";
  EXPECT_TRUE(Shown());
  menu->OnCommand(GWN_MSGBOX_ANSWER, CGWGuildMenuFrame::kDisbandBox, 1, 0, nullptr);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Sent(381).size(), 1u);
}

TEST_F(GuildMenuTest, TheMenuFollowsTheCardAndTheAnswers) {
  HoldCircle(2, 0);
  menu->Toggle();
  ASSERT_TRUE(Shown());
  // A successful dissolve answer hides it.
  ServerMessage done(382, 40);
  done.U32(24, kCircle).Text(28, u"白猫");
  guilds->OnOwnerMessage(ENetOwnerMsg::GuildDisbandRes, done.Data(), done.Size());
  EXPECT_FALSE(Shown());
  menu->Toggle();
  ASSERT_TRUE(Shown());
  // The card taken off: the next frame hides the menu.
  own->m_pEquipment->DeleteByKey(kCardKey);
  guilds->Update();
  EXPECT_FALSE(Shown());
}

}  // namespace
