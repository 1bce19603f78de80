// Actor operations that speak to the server or the play screen: an emote
// turns toward the target and asks for its motion, a battle partner the
// client does not know is asked for, and an update of the own target's
// status, flags or party tells the UI manager; the third technique list.
#include <gtest/gtest.h>

#include "ActorMessages.h"
#include "CActorCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CTechListCl.h"
#include "DispatchFixture.h"

#include <Net_LeBytes.h>

#include <map>

namespace {

using dispatchtest::OtherActorFixture;
using zorvtest::ActorRecordBytes;

class ActorOperations : public OtherActorFixture {
 protected:
  bool Queued(uint64_t id) const { return context->m_pGameNet->IsQueued(id); }
  void Place(CActorCl& actor, int32_t x, int32_t y) {
    actor.SetCellPos(POINT{x, y});
    actor.StopAndResync();
  }
  // The u32 at the offset of each message of the type sent since the last look.
  std::vector<uint32_t> SentWords(uint16_t type, size_t at) {
    std::vector<uint32_t> words;
    const auto all = Sent(type);
    for (size_t i = m_seen[type]; i < all.size(); ++i) {
      EXPECT_EQ(qvk::NGetLE64(all[i].data() + 12), kOwn);
      words.push_back(qvk::NGetLE32(all[i].data() + at));
    }
    m_seen[type] = all.size();
    return words;
  }
  std::map<uint16_t, size_t> m_seen;
};

TEST_F(ActorOperations, AnEmoteTurnsTowardANearTargetAndAsksForItsMotion) {
  own->m_qwTargetUid = kOther;  // (20, 20) from (10, 10): down and right
  own->PlayEmote(4, false, true, 3);
  EXPECT_EQ(own->GetDir(), 7);
  EXPECT_EQ(SentWords(71, 24), std::vector<uint32_t>{7});
  EXPECT_EQ(SentWords(73, 24), std::vector<uint32_t>{4});
  ASSERT_FALSE(Sent(73).empty());
  EXPECT_EQ(Sent(73).back()[28], 3) << "the motion's argument";

  struct Case {
    const char* what;
    int32_t x, y;
    bool turn;
  } noTurn[] = {{"14 columns away", 24, 10, true}, {"26 rows away", 10, 36, true}, {"without the turn flag", 12, 12, false}};
  for (const Case& c : noTurn) {
    Place(*other, c.x, c.y);
    own->PlayEmote(5, false, c.turn, 0);
    EXPECT_EQ(own->GetDir(), 7) << c.what;
    EXPECT_TRUE(SentWords(71, 24).empty()) << c.what;
    EXPECT_EQ(SentWords(73, 24), std::vector<uint32_t>{5}) << c.what;
  }
  Place(*other, 10, 10);
  own->PlayEmote(6, false, true, 0);
  EXPECT_EQ(SentWords(71, 24), std::vector<uint32_t>{0}) << "on the same cell: direction 0";
  EXPECT_EQ(own->GetDir(), 0);

  Place(*other, 4, 10);
  own->m_dwStateWord |= 0x10000;
  own->PlayEmote(6, false, true, 0);
  EXPECT_EQ(own->GetDir(), 0) << "a locked direction stays";
  EXPECT_EQ(SentWords(71, 24), std::vector<uint32_t>{0});
  SentWords(73, 24);

  own->SetBattle(0xB1, kOther);
  own->PlayEmote(6, false, true, 0);
  EXPECT_TRUE(SentWords(71, 24).empty() && SentWords(73, 24).empty()) << "nothing in a battle";
}

TEST_F(ActorOperations, ABattlePartnerTheClientDoesNotKnowIsAskedFor) {
  other->SetBattle(0xB1, 0x901);
  EXPECT_TRUE(Queued(0x901));
  other->SetBattle(0xB1, kOwn);
  other->SetBattle(0xB1, kOther);
  other->SetBattle(0, 0);
  EXPECT_EQ(context->m_pGameNet->GetQueueLength(), 1u) << "known partners, itself and none ask nothing";
  // Record 153's battle field goes the same way.
  ActorRecordBytes r(153, 32);
  r.U64(4, kOther).U32(12, 1u << 16).U64(16, 0xB2).U64(24, 0x902);
  Receive(zorvtest::ActorStatusMessage(kOwn, kFloor, {r}));
  EXPECT_EQ(other->m_qwBattlePartner, 0x902u);
  EXPECT_TRUE(Queued(0x902));
}

TEST_F(ActorOperations, AnUpdateOfTheOwnTargetsStatusFlagsOrPartyChecksTheOwnCharacter) {
  CGWUIManager& ui = *game->m_pUIManager;
  const auto update = [](uint32_t mask) {
    ActorRecordBytes r(153, 20);
    r.U64(4, kOther).U32(12, mask).U32(16, 0x40);
    return zorvtest::ActorStatusMessage(kOwn, kFloor, {r});
  };
  Receive(update(1u << 7));
  EXPECT_EQ(ui.GetOwnCharaId(), 0u) << "not the own target";
  own->m_qwTargetUid = kOther;
  Receive(update(1u << 10));
  EXPECT_EQ(ui.GetOwnCharaId(), 0u) << "another field";
  for (uint32_t bit : {7u, 8u, 12u}) {
    ui.CheckOwnCharaChanged(false);
    own->m_qwUid = kOwn + bit;  // a changed own id only a check notices
    Receive(update(1u << bit));
    EXPECT_EQ(ui.GetOwnCharaId(), kOwn + bit) << bit;
    own->m_qwUid = kOwn;
  }
}

TEST_F(ActorOperations, TheThirdTechniqueListIsMadeOnDemandAndDeletedAgain) {
  EXPECT_EQ(other->m_pTechs3, nullptr);
  ASSERT_TRUE(other->CreateTechList3());
  CTechListCl* pList = other->m_pTechs3.get();
  ASSERT_NE(pList, nullptr);
  EXPECT_TRUE(other->CreateTechList3());
  EXPECT_EQ(other->m_pTechs3.get(), pList) << "kept";
  other->DeleteTechList3();
  EXPECT_EQ(other->m_pTechs3, nullptr);
}

}  // namespace
