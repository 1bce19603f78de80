// The running game's play hooks reach the owners the server's messages name:
// the follow frame (58, 236), the shop window a shortcut asks about, the
// quest window the quest result closes (282), the windows the server opens
// and closes by id (338), the party data asked for at field entry (197), the
// re-learn list asked for again (126), the lasting effect an actor keeps
// (135) and the inventory's figures dressed again after an own look change.
#include "PartyFixture.h"

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"

#include "CGWEquipFrame.h"
#include "CGWInventoryFrame.h"
#include "CGWPlayWindows.h"
#include "CGWShopFrame.h"
#include "CPlayHooksCl.h"
#include "CPlayStateHooksCl.h"

namespace {

using namespace partytest;

// Calls the play hooks directly, as the handlers of server messages would, and checks that the
// right window, request or stored state changes. SetUp builds the whole set of play windows over
// the party fixture and takes the hooks from the game, so a hook and the window it acts on belong
// to the same running client. Windows are looked up by id, and requests are read back from what
// the fixture recorded as sent.
class PlayHooksWindows : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    // The font is in place before any window is made, and TearDown drops it only after the windows
    // are gone.
    uitest::UseCellFont(gi);
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    hooks = game->m_pPlayHooks;
    ASSERT_NE(hooks, nullptr);
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
    uitest::DropFonts(gi);
  }
  CGWBase& Window(uint32_t dwId) {
    CGWBase* pWnd = game->m_pUIManager->GetPlayWindow(dwId);
    EXPECT_NE(pWnd, nullptr) << dwId;
    return *pWnd;
  }
  bool Shown(uint32_t dwId) { return Window(dwId).IsWindowVisible(false); }

  CNetPlayHooks* hooks = nullptr;
};

TEST_F(PlayHooksWindows, TheFollowFrameShowsWithTheFollowState) {
  ASSERT_FALSE(Shown(kWndFollow));
  hooks->ShowFollowFrame(true);
  EXPECT_TRUE(Shown(kWndFollow));
  hooks->ShowFollowFrame(false);
  EXPECT_FALSE(Shown(kWndFollow));
}

TEST_F(PlayHooksWindows, ShortcutsSeeTheShopWindowShown) {
  EXPECT_FALSE(hooks->IsShopWindowShown());
  // The window is shown directly and not through a hook, which proves that the answer comes from
  // the window's real state.
  Window(kWndShop).ShowWindow(GW_SW_NORMAL);
  EXPECT_TRUE(hooks->IsShopWindowShown());
  Window(kWndShop).ShowWindow(GW_SW_HIDE);
  EXPECT_FALSE(hooks->IsShopWindowShown());
}

TEST_F(PlayHooksWindows, TheQuestResultClosesTheQuestWindow) {
  Window(kWndPenInfo).ShowWindow(GW_SW_NORMAL);
  ASSERT_TRUE(Shown(kWndPenInfo));
  hooks->CloseQuestWindow();
  EXPECT_FALSE(Shown(kWndPenInfo));
}

TEST_F(PlayHooksWindows, TheServerOpensAndClosesWindowsById) {
  // The explicit uint32_t gives both elements one type, which the braced list needs for its own
  // type to be deduced.
  for (uint32_t dwId : {uint32_t{kWndTech}, uint32_t{kWndRepair}}) {
    ASSERT_FALSE(Shown(dwId)) << dwId;
    hooks->ShowWindowById(dwId, true);
    EXPECT_TRUE(Shown(dwId)) << dwId;
    hooks->ShowWindowById(dwId, false);
    EXPECT_FALSE(Shown(dwId)) << dwId;
  }
  hooks->ShowWindowById(0x7FFF, true);  // no such window: nothing
}

TEST_F(PlayHooksWindows, FieldEntryAsksForTheOwnPartysData) {
  hooks->RequestPartyData(31);
  const auto sent = Sent(197);
  ASSERT_EQ(sent.size(), 1u);
  // The reads below are not bounded themselves, so the length is checked first: the party id at 24
  // takes four bytes, which makes 28.
  ASSERT_GE(sent[0].size(), 28u);
  EXPECT_EQ(qvk::NGetLE64(sent[0].data() + 16), kOwnId);
  EXPECT_EQ(qvk::NGetLE32(sent[0].data() + 24), 31u);
}

TEST_F(PlayHooksWindows, ARelearnedTechniqueAsksTheOpenRelearnWindowAgain) {
  CCharaStateHooks* state = hooks->GetCharaStateHooks();
  ASSERT_NE(state, nullptr);
  state->RequestRelearnList();
  EXPECT_TRUE(Sent(328).empty()) << "the window is closed";
  Window(kWndRegetSkill).ShowWindow(GW_SW_NORMAL);
  // Counted after the window is shown, so that a request made by the opening itself is not taken
  // for the one under test.
  const size_t before = Sent(328).size();
  state->RequestRelearnList();
  EXPECT_EQ(Sent(328).size(), before + 1);
}

TEST_F(PlayHooksWindows, AnActorKeepsItsLastingEffectState) {
  // FindLastingEffect is called on the client's concrete class, so the hooks are cast down, and a
  // hooks object of another type fails the assertion.
  auto* state = dynamic_cast<CPlayStateHooksCl*>(hooks->GetCharaStateHooks());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->FindLastingEffect(kMateId), nullptr);
  // The effect is set with the actor but found again by its id.
  state->SetLastingEffect(mate, 12.5f, 1500100);
  const CPlayStateHooksCl::t_LastingEffect* lasting = state->FindLastingEffect(kMateId);
  ASSERT_NE(lasting, nullptr);
  EXPECT_FLOAT_EQ(lasting->m_fTime, 12.5f);
  EXPECT_EQ(lasting->m_dwEffect, 1500100u);
  state->SetLastingEffect(mate, 0.0f, 0);
  // Clearing leaves the entry in place with effect 0, so the lookup still gives a pointer for this
  // actor. An actor that never had an effect gives null, as the next line shows.
  EXPECT_EQ(state->FindLastingEffect(kMateId)->m_dwEffect, 0u) << "a time of 0 removes it";
  EXPECT_EQ(state->FindLastingEffect(kOwnId), nullptr);
}

TEST_F(PlayHooksWindows, AnOwnLookChangeDressesBothFiguresOfTheInventoryAgain) {
  CGWInventoryFrame* inventory = game->m_pUIManager->GetInventoryFrm();
  ASSERT_NE(inventory, nullptr);
  const CGWEquipWnd& panel = inventory->Equipment().Panel();
  // The panel first wears the companion, so that a change back to the own character can be seen.
  inventory->Equipment().SetCharaModel(*mate);
  ASSERT_EQ(panel.Figure(0).ActorId(), kMateId);
  // Setting the own character as follow target is the call that dresses both figures again.
  hooks->SetFollowTarget(own);
  EXPECT_EQ(panel.Figure(0).ActorId(), kOwnId);
  EXPECT_EQ(panel.Figure(1).ActorId(), kOwnId);
}

}  // namespace
