// Another character's emote in place and its change of target on the field.
#include <gtest/gtest.h>

#include "CActorCl.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "DispatchFixture.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;
using Forwards = std::vector<std::string>;

constexpr uint64_t kTarget = 0x300;

class ActorAction : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    other = MakeActor(kOther, 20, 20);
    target = MakeActor(kTarget, 24, 20);
    ASSERT_TRUE(other != nullptr && target != nullptr);
  }
  static std::vector<uint8_t> Target(uint64_t battle, uint64_t targetId, uint32_t party, int16_t result = 0) {
    return WireBytes()
        .Head(0, 79, 44, 0xFFFFFFFF, result)
        .U64(kOther)
        .U32(kFloor)
        .U64(battle)
        .U64(targetId)
        .U32(party)
        .bytes;
  }
  CActorCl* other = nullptr;
  CActorCl* target = nullptr;
};

TEST_F(ActorAction, AnEmotePlacesTheActorAndPlaysTheEmoteMotion) {
  Receive(WireBytes().Head(0, 74, 44).U64(kOther).U32(kFloor).U32(22).U32(22).U32(3).U16(7).Zeros(2).U32(2).bytes);
  EXPECT_EQ(other->GetCellPos().x, 22);
  EXPECT_EQ(other->GetCellPos().y, 22);
  EXPECT_EQ(other->GetDir(), 3);
  EXPECT_FALSE(other->IsMoving());
  EXPECT_EQ(other->m_nMotion, 13) << "emote 2 plays motion 13";
  EXPECT_EQ(other->m_ushMotionArg, 7);
}

TEST_F(ActorAction, AFieldTargetIsTakenWithItsPartyAndTheOwnCharacterIsCheckedEveryTime) {
  Receive(Target(0, kTarget, 0x55));
  EXPECT_EQ(other->m_qwTargetUid, kTarget);
  EXPECT_EQ(target->m_dwPartyId, 0x55u);
  target->m_dwPartyId = 1;
  Receive(Target(0, kTarget, 0x66));
  EXPECT_EQ(target->m_dwPartyId, 1u) << "the same target changes nothing";
  EXPECT_TRUE(play.m_Forwarded.empty());
  Receive(Target(0, 0, 0x77));
  EXPECT_EQ(other->m_qwTargetUid, 0u);
}

// The UI manager follows the own character whenever a field actor's target
// message names a known actor, its target changed or not.
TEST_F(ActorAction, TheOwnCharacterIsCheckedForAKnownActorEvenWithTheSameTarget) {
  CGWUIManager& ui = *game->m_pUIManager;
  auto unknown = Target(0, kTarget, 0);
  unknown[12] = 0x99;
  Receive(unknown);
  EXPECT_EQ(ui.GetOwnCharaId(), 0u) << "an unknown actor";
  other->m_qwTargetUid = kTarget;
  Receive(Target(0, kTarget, 0));
  EXPECT_EQ(ui.GetOwnCharaId(), kOwn);
}

TEST_F(ActorAction, AGoneTargetFadesOutAndABattleTargetGoesToTheBattle) {
  Receive(Target(0, kTarget, 0));
  Receive(Target(0, kTarget, 0, -97));
  EXPECT_EQ(other->m_qwTargetUid, 0u);
  EXPECT_EQ(target->m_nRemoveCount, 60);
  EXPECT_LT(target->m_fFadeTarget, 1.0f);
  play.m_Forwarded.clear();
  // A battle's target belongs to its battle actor (none here): the field
  // actor keeps its own.
  Receive(Target(0x4242, kOwn, 0));
  EXPECT_EQ(other->m_qwTargetUid, 0u);
  EXPECT_TRUE(play.m_Forwarded.empty());
}

}  // namespace
