// An actor's effects that follow its state: the down effect, the status
// effects (only the first of four by precedence), the timed effect, the
// hidden and battle-monster effects and the ambient effect near the own actor.
#include <gtest/gtest.h>

#include "ActorFieldFixture.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectHolder.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "t_ActorCreateInfo.h"

#include <memory>
#include <vector>

namespace {

using zorvtest::ActorFieldFixture;

// Puts actors into chosen states through flags, motion, fade, party id and position, then checks
// which effect ids are queued on their effect holders. SetUp defines the effect ids and places the
// own actor, and MakeOther puts a second actor on the same spot. The checks find the down, hidden,
// battle-monster and ambient effects on holder 0 and the status and timed effects on holder 1.
// Some tests run whole frames; others call UpdateStatusEffects or UpdateAmbientEffect directly, so
// that nothing else in a frame comes between the change and the check.
constexpr uint64_t kOther = 0x700;
constexpr uint32_t kDown = 1501900, kHidden = 1501700, kBattleMonster = 1502100;
// The entries stand in order of precedence, and StatusShown reports entry i as bit i, so
// reordering them changes what the expected masks mean.
constexpr uint32_t kStatus[4] = {1550200, 1550600, 1550400, 1550700};  // bits 2, 12, 1, 15
constexpr uint32_t kTimedA = 4100, kTimedB = 4200, kAmbient = 4300, kThird = 4400;

class ActorStatusEffects : public ActorFieldFixture {
 protected:
  void SetUp() override {
    ActorFieldFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(context->m_pEffectManager->Init(context->m_pEffectSystem, context->m_pEffectFactory, 1,
                                                nullptr, nullptr, nullptr));
    context->m_pEffectFactory->SetLinks(context->m_pEffectSystem, context->m_pEffectSrcManager);
    for (uint32_t id : {kDown, kHidden, kBattleMonster, kTimedA, kTimedB, kAmbient, kThird}) Define(id);
    for (uint32_t id : kStatus) Define(id);
    own = MakeOwn(10, 10);
    ASSERT_NE(own, nullptr);
    // MakeOther uses the same point, so the two actors start at distance zero.
    own->SetWorldPos({500.0f, 500.0f});
  }
  // An effect of one element that lives until it is finished.
  void Define(uint32_t id) {
    auto* src = new CEffectSrcParam_Sprite;
    src->m_nType = 1;
    auto elements = std::make_unique<EffectElemList>();
    // The reference takes the raw pointer and the list then moves into the source manager, so
    // nothing is deleted here.
    elements->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
    context->m_pEffectSrcManager->Insert(id, std::move(elements));
  }
  // The uid is fixed, so a test makes one such actor at most. The ambient id goes into slot 0 and
  // the third id into slot 2; 0 leaves a slot without an effect. The result can be null, which
  // callers assert on.
  CActorCl* MakeOther(uint32_t kind, uint32_t ambient = 0, uint32_t third = 0) {
    t_ActorCreateInfo info;
    info.m_qwUid = kOther;
    info.m_dwKind = kind;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = 12;
    info.m_nCellY = 12;
    info.m_nMotion = 1;
    info.m_adwEffectIds[0] = ambient;
    info.m_adwEffectIds[2] = third;
    info.m_Status.m_nGaugeA = info.m_Status.m_nGaugeAMax = 100;
    CActorCl* actor = list.Create(info);
    if (actor != nullptr) actor->SetWorldPos({500.0f, 500.0f});
    return actor;
  }
  static bool On(const CActorCl* actor, uint32_t holder, uint32_t id) {
    return actor->GetEffectHolder(holder)->IsQueued(id);
  }
  // Which of the four status effects run on holder 1, as a bit per table entry.
  static int StatusShown(const CActorCl* actor) {
    int shown = 0;
    // Entries 1 and 3 running together would give 2 | 8 = 10. Comparing the whole mask therefore
    // also proves that the other entries are not running.
    for (int i = 0; i < 4; ++i) shown |= On(actor, 1, kStatus[i]) ? 1 << i : 0;
    return shown;
  }

  CActorCl* own = nullptr;
};

TEST_F(ActorStatusEffects, OnlyTheFirstStatusByPrecedenceShows) {
  struct Case {
    uint32_t flags;
    int shown;  // bit i: kStatus[i]
  } cases[] = {
      {0x4 | 0x1000 | 0x2 | 0x8000, 1},
      {0x1000 | 0x2, 2},
      {0x2 | 0x8000, 4},
      {0x8000, 8},
      {0x10 | 0x400, 0},
      {0, 0},
  };
  CActorCl* other = MakeOther(1);
  ASSERT_NE(other, nullptr);
  // One actor goes through the rows in order, so a row also checks that the effect of the row
  // before has ended. The flags 0x10 | 0x400 hold none of the four status bits and give 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
    other->SetStatusFlags(c.flags);
    Frames(1);
    EXPECT_EQ(c.shown, StatusShown(other));
  }
}

TEST_F(ActorStatusEffects, StatusEffectsStopWhileDownCarriedOrFadedOut) {
  CActorCl* other = MakeOther(1);
  ASSERT_NE(other, nullptr);
  other->SetStatusFlags(0x4);
  Frames(1);
  ASSERT_EQ(1, StatusShown(other));
  // Value and target are set together, so that the frame has no fade left to carry out.
  other->m_fFade = other->m_fFadeTarget = 0.0f;
  Frames(1);
  EXPECT_EQ(0, StatusShown(other)) << "faded out";
  other->m_fFade = other->m_fFadeTarget = 1.0f;
  other->m_nMotion = 15;
  other->UpdateStatusEffects();
  EXPECT_EQ(0, StatusShown(other)) << "carried";
  // The flags were not touched, so the effect has to come back from the motion change alone.
  other->m_nMotion = 1;
  other->UpdateStatusEffects();
  EXPECT_EQ(1, StatusShown(other));
  // Bit 2 stays set, so it is the down bit that ends the status effect and not a missing status
  // flag.
  other->SetStatusFlags(0x4 | 0x1);  // down
  other->UpdateStatusEffects();
  EXPECT_EQ(0, StatusShown(other));
  EXPECT_TRUE(On(other, 0, kDown));
  EXPECT_EQ(7, other->m_nMotion) << "the down motion";
  other->m_nMotion = 15;  // carried while down
  other->UpdateStatusEffects();
  EXPECT_FALSE(On(other, 0, kDown));
  // The down flag is still set; leaving the carried motion makes the update pick a lying motion
  // again, this time by the look.
  other->m_nMotion = 1;
  other->GetStatus().m_dwLookId = 1222;
  other->UpdateStatusEffects();
  EXPECT_EQ(37, other->m_nMotion) << "look 1222 lies down in its own motion";
  other->SetStatusFlags(0);
  other->UpdateStatusEffects();
  EXPECT_FALSE(On(other, 0, kDown)) << "standing again";
}

TEST_F(ActorStatusEffects, TimedEffectRunsWhileTheTimedValueLasts) {
  own->SetTimedEffect(3, kTimedA);
  EXPECT_FLOAT_EQ(3.0f, own->m_fTimedValue);
  // The charge total is set by the same call and starts at the same 3.
  EXPECT_EQ(3.0f, own->GetChargeTotal());
  Frames(1);  // the movement step counts down first: 2 left
  EXPECT_TRUE(On(own, 1, kTimedA));
  Frames(1);  // 1 left
  EXPECT_TRUE(On(own, 1, kTimedA));
  Frames(1);  // 0 left
  EXPECT_FALSE(On(own, 1, kTimedA));

  // Ten leaves plenty of time, so the end of the first effect below can come only from the second
  // call and not from the countdown.
  own->SetTimedEffect(10, kTimedA);
  Frames(1);
  ASSERT_TRUE(On(own, 1, kTimedA));
  own->SetTimedEffect(10, kTimedB);
  EXPECT_FALSE(On(own, 1, kTimedA)) << "the old timed effect ends at once";
  Frames(1);
  EXPECT_TRUE(On(own, 1, kTimedB));
  EXPECT_FALSE(On(own, 1, kTimedA));
}

TEST_F(ActorStatusEffects, HiddenEffectShowsOnlyOnAnotherActorWithALook) {
  CActorCl* other = MakeOther(1);
  ASSERT_NE(other, nullptr);
  // The effect is requested by hand because this actor has no look and the update would not start
  // it.
  other->GetEffectHolder(0)->Request([] {
    t_EffectReq req;
    req.m_uEffectId = kHidden;
    return req;
  }());
  other->SetStatusFlags(0x400);
  other->UpdateStatusEffects();
  EXPECT_TRUE(On(other, 0, kHidden)) << "bit 10 set keeps what runs, even without a look";
  other->SetStatusFlags(0);
  other->UpdateStatusEffects();
  EXPECT_FALSE(On(other, 0, kHidden)) << "bit 10 clear finishes it";
  // These are the same flags as in the first step, but now nothing is running: the bit alone keeps
  // an effect and does not start one.
  other->SetStatusFlags(0x400);
  other->UpdateStatusEffects();
  EXPECT_FALSE(On(other, 0, kHidden)) << "without a look nothing starts";
}

TEST_F(ActorStatusEffects, BattleMonsterEffectEndsOutsideBattleAndForPartyNpcs) {
  CActorCl* monster = MakeOther(2);
  ASSERT_NE(monster, nullptr);
  t_EffectReq req;
  req.m_uEffectId = kBattleMonster;
  monster->GetEffectHolder(0)->Request(req);
  monster->SetBattle(0, 0);
  monster->UpdateStatusEffects();
  EXPECT_FALSE(On(monster, 0, kBattleMonster)) << "not in battle";
  // The first request was finished by the update above, so the effect has to be queued again
  // before the party id is tried.
  monster->GetEffectHolder(0)->Request(req);
  monster->m_dwPartyId = 9;
  monster->UpdateStatusEffects();
  EXPECT_TRUE(On(monster, 0, kBattleMonster)) << "a party NPC is left alone";
}

TEST_F(ActorStatusEffects, AmbientEffectRunsWhileTheOwnActorIsNear) {
  CActorCl* other = MakeOther(2, kAmbient);
  ASSERT_NE(other, nullptr);
  // Hit radii 32 x 16: near means within 832 across and 616 up or down.
  struct Case {
    float dx, dy;
    bool near;
  } cases[] = {{832, 0, true}, {833, 0, false}, {-832, 616, true}, {0, 617, false}, {0, -616, true}};
  // Near and far rows alternate, so the effect must start and finish again on one actor. The
  // limits are inclusive and taken per axis: (-832, 616) is near although it lies about 1035 away.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
    other->SetWorldPos({500.0f + c.dx, 500.0f + c.dy});
    Frames(2);
    EXPECT_EQ(c.near, On(other, 0, kAmbient));
  }
  other->SetWorldPos({500.0f, 500.0f});
  Frames(2);
  ASSERT_TRUE(On(other, 0, kAmbient));
  other->m_fFade = other->m_fFadeTarget = 0.0f;
  // Emptying the holder first leaves the fade as the one thing that can keep the effect from
  // starting, since the actors stand on the same spot.
  other->StopEffects(0);
  other->UpdateAmbientEffect();
  EXPECT_FALSE(On(other, 0, kAmbient)) << "a faded-out actor starts nothing";
}

TEST_F(ActorStatusEffects, AmbientEffectWaitsForTheThirdIdAndABusyHolder) {
  CActorCl* other = MakeOther(2, kAmbient, kThird);
  ASSERT_NE(other, nullptr);
  other->StopEffects(0);
  t_EffectReq req;
  req.m_uEffectId = kThird;
  other->GetEffectHolder(0)->Request(req);
  other->UpdateAmbientEffect();
  EXPECT_FALSE(On(other, 0, kAmbient)) << "the third id runs";
  // The third id is gone now, but another effect takes its place, so the next check sees a holder
  // that is busy for a different reason.
  other->FinishEffect(0, kThird);
  req.m_uEffectId = kTimedA;
  other->GetEffectHolder(0)->Request(req);
  other->UpdateAmbientEffect();
  EXPECT_FALSE(On(other, 0, kAmbient)) << "the holder is busy";
  other->StopEffects(0);
  other->UpdateAmbientEffect();
  EXPECT_TRUE(On(other, 0, kAmbient));
  // The actors are now 1500 apart across, beyond the limit of 832.
  other->SetWorldPos({2000.0f, 500.0f});
  other->UpdateAmbientEffect();
  EXPECT_FALSE(On(other, 0, kAmbient)) << "finished when the own actor is away";
}

TEST_F(ActorStatusEffects, ActorWithoutAmbientFinishesItsSecondId) {
  CActorCl* other = MakeOther(2);
  ASSERT_NE(other, nullptr);
  // Slot 0 is 0, so there is no ambient effect; the id sits in the second slot and must be
  // finished even though the own actor is near.
  other->m_adwEffectIds[1] = kAmbient;
  t_EffectReq req;
  req.m_uEffectId = kAmbient;
  other->GetEffectHolder(0)->Request(req);
  other->UpdateAmbientEffect();
  EXPECT_FALSE(On(other, 0, kAmbient));
}

}  // namespace
