// Position sources follow a fixed point, a position in memory, another
// running element or an actor, and let go of what they hold.
#include <gtest/gtest.h>

#include "ActorCreate.h"
#include "ActorFieldFixture.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaDrawCl.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "Effect/CEffectCtrlObj.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectHolder.h"
#include "Effect/CEffectLinkList.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectPosParamActive.h"
#include "Effect/CEffectPosParamActorCl.h"
#include "Effect/CEffectPosParamEmitter.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"

#include <cmath>

namespace {

// Checks the sources that tell an effect where it is: a fixed point, a followed vector, another
// element, or an actor on the field or in a battle. A source works out its position anew at each
// call from what it follows plus a stored offset, and SetPos changes that offset, so most tests
// place a source, move its target and compare. The later tests run whole effects through an
// actor's holders and check that they end with the actor or when the floor's list stops them. This
// helper compares the three coordinates within float rounding.
void ExpectAt(const qvk::CNVec3& v, float x, float y, float z, const char* what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.z, z) << what;
}

TEST(EffectPosSources, Fixed) {
  const CEffectPosParamRef fixed(new CEffectPosParamFixed({1, 2, 3}, {4, 5, 6}, 6));
  EXPECT_TRUE(fixed->IsValid());
  EXPECT_EQ(fixed->GetDir(), 6);
  ExpectAt(fixed->GetVec(), 4, 5, 6, "the vector given");
  EXPECT_EQ(fixed->GetHeight(), 96.0f);
  fixed->SetPos(fixed->GetPos());
  ExpectAt(fixed->GetPos(), 1, 2, 3, "set to where it is: stays");
}

TEST(EffectPosSources, FollowingAPosition) {
  qvk::CNVec3 followed(10, 0, -20);
  CEffectPosParamRef active(new CEffectPosParamActive(&followed, nullptr, 6));
  // The default height is 96, so y is 0 + 96 / 2 = 48.
  ExpectAt(active->GetPos(), 10, 48, -20, "lifted by half the default height");
  active->SetHeight(48.0f);
  ExpectAt(active->GetPos(), 10, 24, -20, "half of 48");
  // GetPos includes the lift, so SetPos has to take it out again before it stores the offset;
  // otherwise this round trip would raise y from 24 to 48.
  active->SetPos(active->GetPos());
  ExpectAt(active->GetPos(), 10, 24, -20, "set to where it is: stays");
  // With the followed point at (10, 0, -20) and a lift of 24, this leaves the offset (5, 6, 0).
  // Moving x to 100 then gives 100 + 5, 0 + 24 + 6 and -20.
  active->SetPos({15, 30, -20});
  followed.x = 100;
  ExpectAt(active->GetPos(), 105, 30, -20, "keeps its offset while following");
  // A source built without a vector pointer reads a field of its own, so a clone has to be pointed
  // at its own field and not at the original's. Releasing the original first makes a wrong pointer
  // show.
  const CEffectPosParamRef copy = active->Clone();
  active.Release();  // the original goes; the copy must not point into it
  EXPECT_EQ(copy->GetDir(), 6);
  ExpectAt(copy->GetVec(), 0, 0, 0, "its own vector field");
  followed.z = 0;
  ExpectAt(copy->GetPos(), 105, 30, 0, "the followed position is shared, the offset copied");
}

TEST(EffectPosSources, ACopyHoldsItsOwnDirection) {
  CEffectPosParamRef copy;
  {
    // With both pointers null the source uses its own zero position, which the default lift turns
    // into (0, 48, 0).
    const CEffectPosParamRef original(new CEffectPosParamActive(nullptr, nullptr, 2));
    copy = original->Clone();
  }
  EXPECT_EQ(copy->GetDir(), 2) << "read from the copy's own field after the original went";
  ExpectAt(copy->GetPos(), 0, 48, 0, "its own position field");
}

TEST(EffectPosSources, LinksAreCounted) {
  // The link starts with one reference, held by the test. The source adds the second and its clone
  // the third; leaving the scope drops both, and the Release at the end gives up the test's own.
  auto* link = new EffectLink(nullptr);
  {
    const CEffectPosParamRef source(new CEffectPosParamFixed({}, {}, 6));
    source->SetLink(link);
    // Setting the link it already holds must not change the count, or the link would never reach
    // zero.
    source->SetLink(link);
    EXPECT_EQ(link->GetRefCount(), 2u);
    const CEffectPosParamRef copy = source->Clone();
    EXPECT_EQ(link->GetRefCount(), 3u);
    EXPECT_EQ(*copy->GetLink(), link);
  }
  EXPECT_EQ(link->GetRefCount(), 1u) << "both let go";
  link->Release();
}

// An element of a running effect as an emitter source sees it.
CEffectObjRef Element(CEffectSystem* pSystem, qvk::CNVec3 offset, const CEffectPosParamRef& first) {
  CEffectObjRef obj(new CEffectObj(pSystem));
  obj->m_refParam.Reset(new CEffectParam);
  obj->m_refParam->m_vPos = offset;
  // This may be an empty reference, which gives an element without a base source.
  obj->m_refPos = first;
  return obj;
}

TEST(EffectPosSources, FollowingAnElement) {
  CEffectSystemCl system;
  const CEffectPosParamRef base(new CEffectPosParamFixed({10, 20, 30}, {1, 1, 1}, 2));
  CEffectObjRef element = Element(&system, {1, 2, 3}, base);
  CEffectPosParamRef emitter(new CEffectPosParamEmitter(element));
  // The base source and the element's own offset are added: 10 + 1, 20 + 2, 30 + 3.
  ExpectAt(emitter->GetPos(), 11, 22, 33, "the element's world position");
  EXPECT_EQ(emitter->GetDir(), 2);
  ExpectAt(emitter->GetVec(), 1, 1, 1, "the element's first source's vector");
  // The element stands at (11, 22, 33), so the stored offset becomes (89, -22, -33). When the
  // element's x offset grows from 1 to 11 it stands at x 21, and 21 + 89 gives 110.
  emitter->SetPos({100, 0, 0});
  ExpectAt(emitter->GetPos(), 100, 0, 0, "placed");
  element->m_refParam->m_vPos.x = 11;
  ExpectAt(emitter->GetPos(), 110, 0, 0, "follows the element");
  const CEffectPosParamRef copy = emitter->Clone();
  ExpectAt(copy->GetPos(), 110, 0, 0, "a copy shares the element and copies the offset");

  // Without a first source the element's own offset is its position.
  CEffectObjRef loose = Element(&system, {5, 6, 7}, {});
  const CEffectPosParamRef looseEmitter(new CEffectPosParamEmitter(loose));
  ExpectAt(looseEmitter->GetPos(), 5, 6, 7, "no base source");
  EXPECT_EQ(looseEmitter->GetDir(), 6);
  // The fallback vector is a constant (6, 6, 6) and is not taken from the element's offset (5, 6,
  // 7).
  ExpectAt(looseEmitter->GetVec(), 6, 6, 6, "no first source");
  // Without parameters or without an element: the origin.
  loose->m_refParam.Release();
  ExpectAt(looseEmitter->GetPos(), 0, 0, 0, "no parameters");
  const CEffectPosParamRef none(new CEffectPosParamEmitter(CEffectObjRef()));
  ExpectAt(none->GetPos(), 0, 0, 0, "no element");
  EXPECT_EQ(none->GetDir(), 6);

  // The source holds its element: it outlives the caller's reference.
  const CEffectObj* raw = element.Get();
  element.Release();
  ExpectAt(emitter->GetPos(), 110, 0, 0, "still followed");
  EXPECT_EQ(raw->m_refParam->m_vPos.x, 11.0f);
}

TEST(EffectPosSources, FollowingACircle34AddsItsOrbit) {
  CEffectSystemCl system;
  CEffectObjRef element(new CEffectObj(&system));
  auto* param = new CEffectParam_Circle;
  param->m_nType = 34;
  param->m_fWidth = 10;
  param->m_fHeight = 4;
  // 1.5707964 is 90 degrees in radians. Width scales the x and z terms and height the y term, so
  // the base (1, 1, 1) becomes 1 + 10, 1 + 4 and 1 + 0.
  param->m_vRot = {0.0f, 1.5707964f, 0.0f};
  element->m_refParam.Reset(param);
  element->m_refPos.Reset(new CEffectPosParamFixed({1, 1, 1}, {}, 6));
  const CEffectPosParamRef emitter(new CEffectPosParamEmitter(element));
  ExpectAt(emitter->GetPos(), 11, 5, 1, "(cos 0 x 10, sin 90 deg x 4, sin 0 x 10) added");
}

TEST(EffectPosSources, AnActorThatIsNotThere) {
  const CEffectPosParamRef source(new CEffectPosParamActorCl(7, 5, {3, 4, 5}));
  EXPECT_FALSE(source->IsValid());
  ExpectAt(source->GetPos(), 3, 4, 5, "the offset as the position");
  // A missing actor gives direction 0, unlike an emitter without an element, which gives 6.
  EXPECT_EQ(source->GetDir(), 0);
  source->SetPos({9, 9, 9});
  ExpectAt(source->GetPos(), 3, 4, 5, "SetPos is ignored");
}

class EffectActorSources : public zorvtest::ActorFieldFixture {};

TEST_F(EffectActorSources, FollowsAFieldActorFromTheFloorsCamera) {
  CActorCl* own = MakeOwn(4, 6);
  ASSERT_NE(own, nullptr);
  own->SetWorldPos({300, 200});
  floor->m_DrawCtx.m_FieldView.m_fScrollX = 100;
  floor->m_DrawCtx.m_FieldView.m_fScrollY = 50;
  const CEffectPosParamRef source(new CEffectPosParamActorCl(kOwnUid, 0, {1, 2, 3}));
  EXPECT_TRUE(source->IsValid());
  // World y becomes depth and is doubled: x is 201, y is 26 and z is 2 x 153 = 306. The scroll is
  // taken off before the doubling, and the 24 is the lift.
  ExpectAt(source->GetPos(), 300 + 1 - 100, 2 + 24, 2 * (200 + 3 - 50), "measured from the camera");
  EXPECT_EQ(source->GetDir(), own->GetDir());
  // Placing it at x 0 stores 0 - (300 - 100) = -200 as the x offset, so the actor's move to 310
  // gives 310 - 200 - 100 = 10.
  source->SetPos({0, 0, 0});
  ExpectAt(source->GetPos(), 0, 0, 0, "placed");
  own->SetWorldPos({310, 200});
  ExpectAt(source->GetPos(), 10, 0, 0, "follows");
  // A battle id other than 0 sends the lookup to the battle, so the source is invalid although
  // this uid is on the field.
  const CEffectPosParamRef battle(new CEffectPosParamActorCl(kOwnUid, 5, {}));
  EXPECT_FALSE(battle->IsValid()) << "no battle runs on the floor";
}

// Battle 5 on the own floor with battle actor 7 at (300, 100) on side 2.
class EffectBattleSources : public zorvtest::ActorFieldFixture {
 protected:
  static constexpr uint64_t kBattle = 5;
  static constexpr uint64_t kFighter = 7;

  void SetUp() override {
    ActorFieldFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so this one has to stop
    // by itself before it uses the floor.
    if (HasFatalFailure()) return;
    t_BattleCreateInfo battle;
    battle.qwBattleId = kBattle;
    CBattleInstanceCl* instance = CBattleInstanceCl::Create(floor->m_Battles, battle);
    ASSERT_NE(instance, nullptr);
    t_BtlActorCreateInfo info;
    info.qwUid = kFighter;
    info.dwKind = CBtlActorCl::kNpc;
    info.dwFloorId = kFloor;
    info.qwBattleId = kBattle;
    info.anPos[0] = 300;
    info.anPos[1] = 100;
    info.dwDir = 2;
    fighter = instance->GetActors()->Create(info);
    ASSERT_NE(fighter, nullptr);
  }
  void TearDown() override {
    // The battles go while the floor still stands. The null check covers a SetUp that failed
    // before there was a floor.
    if (floor != nullptr) floor->m_Battles.clear();
    ActorFieldFixture::TearDown();
  }

  CBtlActorCl* fighter = nullptr;
};

TEST_F(EffectBattleSources, FollowsABattleActorOfTheBattleOnTheOwnFloor) {
  // The battle is found by way of the own actor; without one the source would be invalid, as the
  // first case of the next test shows.
  ASSERT_NE(MakeOwn(4, 6), nullptr);
  const CEffectPosParamRef source(new CEffectPosParamActorCl(kFighter, kBattle, {1, 2, 3}));
  EXPECT_TRUE(source->IsValid());
  // In a battle y is height and is subtracted: 48 - 100 + 2 = -50. The depth is the offset's
  // alone, neither scaled nor scrolled.
  ExpectAt(source->GetPos(), 300 + 1, 96 * 0.5f - 100 + 2, 3, "x, half the height less y, the offset's depth");
  EXPECT_EQ(source->GetDir(), 2) << "the side word";
  // The y offset becomes 20 - (48 - 100) = 72, so after the move to (350, 90) y is 48 - 90 + 72 =
  // 30.
  source->SetPos({10, 20, 30});
  ExpectAt(source->GetPos(), 10, 20, 30, "placed, depth taken as it is");
  fighter->SetPosition(350, 90);
  fighter->SetSide(6);
  ExpectAt(source->GetPos(), 60, 30, 30, "follows: offset (-290, 72, 30)");
  EXPECT_EQ(source->GetDir(), 6);
  // A new height leaves the stored offset alone, so the point drops by the lost lift, from 30 to
  // 6.
  source->SetHeight(48);
  ExpectAt(source->GetPos(), 60, 6, 30, "half of 48 less 90 plus 72");
}

TEST_F(EffectBattleSources, NothingFoundKeepsTheOffset) {
  struct Case {
    const char* what;
    bool bOwn;
    uint64_t uUid;
    uint64_t uBattle;
  };
  // The own actor joins with the first case that has one.
  const Case cases[] = {
      {"no own actor", false, kFighter, kBattle},
      {"another battle id", true, kFighter, kBattle + 1},
      {"another uid", true, kFighter + 1, kBattle},
      {"the own field actor is no battle actor", true, kOwnUid, kBattle},
      {"uid 0", true, 0, kBattle},
  };
  for (const Case& c : cases) {
    // The own actor is made once and stays for the later cases, so a case without one only works
    // ahead of all those that need it.
    if (c.bOwn && Find(kOwnUid) == nullptr) {
      ASSERT_NE(MakeOwn(4, 6), nullptr);
    }
    const CEffectPosParamRef source(new CEffectPosParamActorCl(c.uUid, c.uBattle, {3, 4, 5}));
    EXPECT_FALSE(source->IsValid()) << c.what;
    ExpectAt(source->GetPos(), 3, 4, 5, c.what);
    EXPECT_EQ(source->GetDir(), 0) << c.what;
    source->SetPos({9, 9, 9});
    ExpectAt(source->GetPos(), 3, 4, 5, c.what);
  }
}

// An actor's holders start its effects following it, and the actor's end
// finishes them before its position goes.
TEST_F(EffectActorSources, AnActorsEffectsFollowItAndEndWithIt) {
  ASSERT_TRUE(context->m_pEffectManager->Init(context->m_pEffectSystem, context->m_pEffectFactory, 1, nullptr,
                                              nullptr, nullptr));
  context->m_pEffectFactory->SetLinks(context->m_pEffectSystem, context->m_pEffectSrcManager);
  auto* src = new CEffectSrcParam_Sprite;
  src->m_nType = 1;
  auto list = std::make_unique<EffectElemList>();
  list->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
  context->m_pEffectSrcManager->Insert(77, std::move(list));
  CActorCl* own = MakeOwn(4, 6);
  own->StartEffect(1, 77, true, 0, 1, {0, 24, 0}, {1, 1, 1}, 0);
  Frames(2);
  CEffectObjRef started;
  // The running list holds elements as well as control objects; the cast keeps only the control
  // object, whose source follows the actor.
  for (const CEffectObjRef& o : context->m_pEffectSystem->GetRunning())
    if (o && o->m_uEffectId == 77 && dynamic_cast<CEffectCtrlObj*>(o.Get()) != nullptr) started = o;
  ASSERT_TRUE(started) << "the holder started the effect";
  // Comparing with x before the move leaves the camera and the offset out of the check.
  const float x = started->m_refPos->GetPos().x;
  own->SetWorldPos({own->m_fWorldX + 40, own->m_fWorldY});
  EXPECT_FLOAT_EQ(started->m_refPos->GetPos().x, x + 40) << "it follows the actor";
  // From here on only the counted reference is used, as the actor has been removed.
  ASSERT_TRUE(RemoveActorCl(kOwnUid, own, 0));
  EXPECT_TRUE(started->m_bFinished) << "the actor's end finishes its effects";
  // One more update and draw after the removal show that neither pass still needs the actor's
  // position.
  context->m_pEffectManager->Update();
  context->m_pEffectManager->Draw(nullptr, &floor->m_DrawCtx.m_EffectView);
}

// Leaving the field for a battle: every actor of the floor's list stops and
// clears its effects.
TEST_F(EffectActorSources, StopAllEffectsFinishesEveryActorsEffects) {
  ASSERT_TRUE(context->m_pEffectManager->Init(context->m_pEffectSystem, context->m_pEffectFactory, 1, nullptr,
                                              nullptr, nullptr));
  context->m_pEffectFactory->SetLinks(context->m_pEffectSystem, context->m_pEffectSrcManager);
  auto* src = new CEffectSrcParam_Sprite;
  src->m_nType = 1;
  auto list77 = std::make_unique<EffectElemList>();
  list77->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
  context->m_pEffectSrcManager->Insert(77, std::move(list77));
  CActorCl* own = MakeOwn(4, 6);
  own->StartEffect(0, 77, true, 0, 0, {}, {1, 1, 1}, 0);
  own->StartEffect(1, 77, true, 0, 0, {}, {1, 1, 1}, 0);
  Frames(2);
  std::vector<CEffectObjRef> started;
  for (const CEffectObjRef& o : context->m_pEffectSystem->GetRunning())
    if (o && o->m_uEffectId == 77 && dynamic_cast<CEffectCtrlObj*>(o.Get()) != nullptr) started.push_back(o);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(started.empty());
  list.StopAllEffects(true);
  for (const CEffectObjRef& o : started) EXPECT_TRUE(o->m_bFinished);
  EXPECT_TRUE(own->GetEffectHolder(0)->IsIdle());
  EXPECT_TRUE(own->GetEffectHolder(1)->IsIdle());
  context->m_pEffectManager->Update();
}

}  // namespace
