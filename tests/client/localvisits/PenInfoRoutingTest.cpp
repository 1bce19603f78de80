// The quest window's refresh through the UI manager: a party state closes
// the window once the own party has no quest any more, whichever party the
// state is about, and leaves a running quest of the own party shown.
#include "../social/QuestWindowFixture.h"

#include "CGWPenInfo.h"
#include "CGWUIManager.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPenDataCl.h"

#include <functional>
#include <optional>

namespace {

using namespace partytest;

constexpr uint64_t kStrangerId = 0xC000000100000009ull;

class PenInfoRouting : public QuestWindowFixture {
 protected:
  // The own party, with a running quest or without.
  void OwnParty(bool bQuest) { SendParty(bQuest, 100, 3600); }
};

TEST_F(PenInfoRouting, TheRefreshClosesTheWindowOnceTheOwnPartyHasNoQuest) {
  const struct {
    const char* what;
    std::function<void()> change;
    bool shown;
  } cases[] = {
      {"the quest still runs", [] {}, true},
      {"the party's quest is gone", [this] { party->FindParty(kParty)->m_pQuest.reset(); }, false},
      {"the own character left the party", [this] { own->m_dwPartyId = 0; }, false},
      {"the own character's party is unknown", [this] { own->m_dwPartyId = kParty + 5; }, false},
  };
  for (const auto& c : cases) {
    own->m_dwPartyId = kParty;
    OwnParty(true);
    ASSERT_TRUE(Visible(*quest)) << c.what;
    c.change();
    game->m_pUIManager->UpdatePenInfo();
    EXPECT_EQ(Visible(*quest), c.shown) << c.what;
    EXPECT_EQ(quest->HasQuest(), c.shown) << c.what << ": a closed window is reset";
  }
}

TEST_F(PenInfoRouting, AnotherPartysStateLeavesTheOwnRunningQuestShown) {
  OwnParty(true);
  ASSERT_TRUE(Visible(*quest));
  auto other = PartyState(kParty + 1, 1, kStrangerId, u"別");
  other.Member(kStrangerId, u"旅の者", kOwnFloor, 0);
  const auto m = other.Bytes();
  party->OnPartyData(m.data(), m.size());
  EXPECT_TRUE(Visible(*quest));
  EXPECT_TRUE(quest->HasQuest());
}

TEST_F(PenInfoRouting, AnOfferIsClosedByAPartyStateWhenTheOwnPartyHasNoQuest) {
  quest->ShowWindow(GW_SW_NORMAL);
  ASSERT_EQ(quest->GetState(), CGWPenInfo::kOffer);
  OwnParty(false);
  EXPECT_FALSE(Visible(*quest));
}

}  // namespace
