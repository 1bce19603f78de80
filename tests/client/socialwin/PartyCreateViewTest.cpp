// The party frame's create view as the player's own opening offers it, and
// the frame following the invitation name: a withdrawn invitation closes it.
#include "../social/PartyFixture.h"

#include "../ui/UiTestWindows.h"

#include "CGWPartyFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"

namespace {

using namespace partytest;

// Checks which of the party frame's three views is on show. Showing the frame directly, as the
// player does, offers the create view if a party can be founded; being in a party or in battle,
// news of the party, or the server's request leads to the party view instead. The cases set the
// own character's party or battle id, show the frame or call the UI manager, and read the views'
// visible bits.
class PartyCreateViewTest : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    frame = static_cast<CGWPartyFrame*>(game->m_pUIManager->GetPlayWindow(kWndParty));
    ASSERT_TRUE(CGWBase::IsCreated(frame));
    // Starts from hidden, so a later ShowWindow is a real opening, the moment at which the view is
    // chosen.
    frame->ShowWindow(GW_SW_HIDE);
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
  }
  static bool Visible(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }
  // Which of the three views shows: create, invitation, party.
  std::vector<bool> Views() {
    return {Visible(frame->CreateView()), Visible(frame->InviteView()), Visible(frame->PartyView())};
  }
  // Gives both characters the party's id before delivering the matching state with the two as
  // members.
  void Lead() {
    own->m_dwPartyId = kParty;
    mate->m_dwPartyId = kParty;
    const auto m = PartyState(kParty, 2, kOwnId, u"隊").Member(kOwnId, u"旅人", 0, 0).Member(kMateId, u"相棒", 0, 0).Bytes();
    party->OnPartyData(m.data(), m.size());
  }
  CGWPartyFrame* frame = nullptr;
};

TEST_F(PartyCreateViewTest, OpeningTheFrameWithoutAPartyOffersTheCreateView) {
  frame->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(Views(), (std::vector<bool>{true, false, false}));
  RECT client;
  frame->GetClientRect(&client);
  EXPECT_EQ(client.right - client.left, 200) << "the frame fits the create view";
  EXPECT_EQ(client.bottom - client.top, 74);
  // Any news of the party shows its state again.
  game->m_pUIManager->UpdatePartyWindows();
  EXPECT_EQ(Views(), (std::vector<bool>{false, false, true}));
}

TEST_F(PartyCreateViewTest, WhoCannotFoundAPartySeesThePartyView) {
  Lead();
  frame->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(Views(), (std::vector<bool>{false, false, true})) << "in a party";
  frame->ShowWindow(GW_SW_HIDE);
  // Clears the party first, so that the battle id set below is the only thing left to rule out
  // founding.
  own->m_dwPartyId = 0;
  game->m_pUIManager->UpdatePartyWindows();
  own->m_qwBattleId = 5;
  frame->ShowWindow(GW_SW_NORMAL);
  EXPECT_EQ(Views(), (std::vector<bool>{false, false, true})) << "in battle";
}

TEST_F(PartyCreateViewTest, TheServerShowingTheFrameShowsThePartysState) {
  // Also without a party, yet unlike the player's own opening this path shows the party view.
  game->m_pUIManager->ShowPartyWnd(true);
  EXPECT_TRUE(Visible(*frame));
  EXPECT_EQ(Views(), (std::vector<bool>{false, false, true}));
}

TEST_F(PartyCreateViewTest, AWithdrawnInvitationClosesTheShownFrame) {
  game->m_pUIManager->SetPartyName(u"誘う人");
  EXPECT_FALSE(Visible(*frame)) << "a name alone opens nothing";
  frame->ShowWindow(GW_SW_NORMAL);
  // A name given while the frame is open leaves it open; only the null name below, the withdrawal,
  // closes it.
  game->m_pUIManager->SetPartyName(u"誘う人");
  EXPECT_TRUE(Visible(*frame));
  game->m_pUIManager->SetPartyName(nullptr);
  EXPECT_FALSE(Visible(*frame));
}

}  // namespace
