// The play screen's windows over a party fixture, with the quest window made
// and the own character and the companion in one party; a party state with
// a running quest, or none, is handed to the party manager.
#pragma once

#include "PartyFixture.h"

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"

#include "CGWPenInfo.h"
#include "CGWUIManager.h"

#include <optional>

namespace partytest {

class QuestWindowFixture : public PartyFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    PartyFixture::SetUp();
    ASSERT_TRUE(game->m_pUIManager->Init(&Ui(), nullptr));
    ASSERT_TRUE(game->m_pUIManager->InitPlayMain());
    quest = game->m_pUIManager->GetPenInfoFrm();
    ASSERT_TRUE(CGWBase::IsCreated(quest));
    font.emplace(gi);
    own->m_dwPartyId = kParty;
    mate->m_dwPartyId = kParty;
  }
  void TearDown() override {
    game->m_pUIManager->ReleasePlayMain();
    Ui().Term();
    PartyFixture::TearDown();
    font.reset();
  }
  // The party of the companion (first) and the own character, with a quest
  // of the limit code and seconds, or none.
  void SendParty(bool bQuest, int32_t nCode, uint32_t dwSeconds) {
    auto state = PartyState(kParty, 2, kOwnId, u"隊");
    state.Member(kMateId, u"相棒", kOwnFloor, 0).Member(kOwnId, u"旅人", kOwnFloor, 0);
    if (bQuest) state.Quest(u"題", u"副", nCode, dwSeconds, 1);
    const auto m = state.Bytes();
    party->OnPartyData(m.data(), m.size());
  }
  static bool Visible(const CGWBase& w) { return (w.GetStyle() & GWS_VISIBLE) != 0; }

  CGWPenInfo* quest = nullptr;
  std::optional<uitest::CellFontScope> font;
};

}  // namespace partytest
