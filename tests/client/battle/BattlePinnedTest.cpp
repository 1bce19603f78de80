// Battle values that a slip of one constant would change without any other
// test noticing: the end's reward effect and the step of its result, which
// effect classes a battle plays and where an action's effect stands by its
// class, where message 169 keeps its second position, the opening pan's
// start, the position bar's marks and places, the shown gauges' pace, and
// the effect that record 130 of the state message plays on a battle actor.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "../dispatch/DispatchFixture.h"
#include "Battle/CBattleActionCl.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActPart.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "Battle/CBtlPosBar.h"
#include "Battle/CMyCharaBattlePart.h"
#include "Battle/CTaskBattleMain.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "CPlayStateHooksCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamActorCl.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "net/WireBytes.h"

namespace {

using dispatchtest::DispatchFixture;
using nettest::WireBytes;

constexpr uint64_t kBattle = 0xB000000002ull;
// The end of a battle picks one of these two effects: the first when the own actor holds result
// entries, the second when it holds none.
constexpr uint32_t kReward = 3000100, kNoReward = 3000101;

// A battle on the fixture's floor made current for the session and the own
// data, with the own battle actor, and the effects running on the context.
class BattlePinned : public DispatchFixture {
 protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before the context's pointers are used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->m_pEffectManager->Init(game->m_pEffectSystem, game->m_pEffectFactory, 1, nullptr, nullptr,
                                             nullptr));
    // The factory gets the same effect system the manager was set up with, and the source manager
    // that Define fills; effects defined by a test are looked up there by id.
    game->m_pEffectFactory->SetLinks(game->m_pEffectSystem, game->m_pEffectSrcManager);
    t_BattleCreateInfo info;
    info.qwBattleId = kBattle;
    battle = CBattleInstanceCl::Create(floor->m_Battles, info);
    ASSERT_NE(battle, nullptr);
    t_BtlActorCreateInfo mine;
    mine.qwUid = kOwn;
    mine.dwKind = 1;
    mine.bOwn = true;
    mine.dwFloorId = kFloor;
    mine.qwBattleId = kBattle;
    // The x of 640 is what the tests of effect positions expect back when an effect stands at the
    // own actor.
    mine.anPos[0] = 640;
    ownActor = battle->GetActors()->Create(mine);
    ASSERT_NE(ownActor, nullptr);
    // Floor and battle id are written to the session and to the own data alike, because the battle
    // counts as current only where both name it. Keep the two in step when changing one.
    game->m_pPlaySession->m_dwFloorId = kFloor;
    game->m_pPlaySession->m_qwBattleId = kBattle;
    game->m_pMyCharaData->m_dwBattleFloorId = kFloor;
    game->m_pMyCharaData->m_qwBattleUid = kBattle;
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped half way, so floor and game may still be null here.
    // The battles go first, while the context their actors and effects refer to still exists.
    if (floor != nullptr) floor->m_Battles.clear();
    if (game != nullptr) {
      game->m_pMyCharaData->m_qwBattleUid = 0;
      game->m_pPlaySession->m_qwBattleId = 0;
    }
    DispatchFixture::TearDown();
  }
  // An effect of one sprite element per flags word, in order.
  void Define(uint32_t id, std::vector<uint32_t> flags) {
    // The list is built here and moved into the source manager, which holds it from then on under
    // the id. Defining an id makes it playable but starts nothing.
    auto elements = std::make_unique<EffectElemList>();
    for (uint32_t f : flags) {
      auto* src = new CEffectSrcParam_Sprite;
      src->m_nType = 1;
      src->m_dwFlags = f;
      elements->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
    }
    // An ASSERT in a helper leaves just the helper: after a failed insert the calling test runs on
    // and fails at its own checks.
    ASSERT_TRUE(game->m_pEffectSrcManager->Insert(id, std::move(elements)));
  }
  // The running objects of an effect id (its control object, then its elements).
  std::vector<const CEffectObj*> Running(uint32_t id) const {
    // The pointers are borrowed from the manager's running list, which holds the references. Use
    // them before the effects are cleared or stepped on.
    std::vector<const CEffectObj*> found;
    for (const CEffectObjRef& ref : game->m_pEffectManager->GetSystem()->GetRunning())
      if (ref && ref->m_uEffectId == id) found.push_back(ref.Get());
    return found;
  }

  CBattleInstanceCl* battle = nullptr;
  CBtlActorCl* ownActor = nullptr;
};

TEST_F(BattlePinned, TheEndPlaysTheRewardEffectOnlyWhenTheOwnActorHoldsResults) {
  Define(kReward, {0});
  Define(kNoReward, {0});
  for (const bool bResults : {false, true}) {
    SCOPED_TRACE(bResults ? "with result entries" : "without result entries");
    // The second round must not see the effect of the first, so the running effects are cleared
    // before each.
    game->m_pEffectManager->ClearEffects();
    ownActor->m_Results.clear();
    // One entry is enough: the choice of effect depends on whether the map is empty, not on the
    // key 9 or its values.
    if (bResults) ownActor->m_Results[9] = {1, 2};
    // The end starts on its first Exec because the result is already complete and the battle state
    // is 2; without either the counter need not reach 0 here.
    ownActor->m_dwResultState = CBtlActorCl::kResultComplete;
    game->m_pMyCharaData->m_dwBattleState = 2;
    CTaskBattleMain task(nullptr);
    task.Init();
    task.Exec({nullptr, true, false, 1, 0, 16});
    EXPECT_EQ(task.GetEndCounter(), 0) << "the end's first step";
    // Both ids are checked in both rounds, so playing the wrong effect as well as the right one
    // fails too.
    EXPECT_EQ(!Running(kReward).empty(), bResults);
    EXPECT_EQ(!Running(kNoReward).empty(), !bResults);
  }
}

// One effect of each class 1 to 7, by its elements' flags.
struct ClassCase {
  std::vector<uint32_t> flags;
  int32_t cls;
};
// The bits work together: 0x2000000 alone gives class 4, with 0x20 it gives 5 and with 0x40 it
// gives 7, while 0x20 and 0x40 alone give 3 and 6. The tests below walk the table in class order.
const ClassCase kClassCases[] = {
    {{0}, 1},          {{0x100}, 2},          {{0x20}, 3},          {{0x2000000}, 4},
    {{0x2000000 | 0x20}, 5}, {{0x40}, 6}, {{0x40 | 0x2000000}, 7},
};

TEST_F(BattlePinned, TheEndShowsTheResultInItsHundredAndTwentiethStepAfterTheEffect) {
  // The own actor has no result entries in this test, so the effect without reward is the one the
  // end asks for.
  Define(kNoReward, {0});
  ownActor->m_dwResultState = CBtlActorCl::kResultComplete;
  game->m_pMyCharaData->m_dwBattleState = 2;
  const auto shown = [&] { return game->m_pMyCharaData->m_pBattlePart->m_ResultHud.IsResultShown(); };
  ASSERT_FALSE(shown());
  CTaskBattleMain task(nullptr);
  task.Init();
  // The counter is 0 after the first Exec, so the loop makes 121 calls and the result appears with
  // the last. Checking every step catches a result shown early as well as one shown late.
  for (int step = 0; step <= 120; ++step) {
    task.Exec({nullptr, true, false, 1, 0, 16});
    ASSERT_EQ(task.GetEndCounter(), step);
    ASSERT_EQ(shown(), step == 120) << "step " << step;
  }
}

TEST_F(BattlePinned, ABattlePlaysItsEffectsBelowClassFour) {
  uint32_t id = 4000;
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls);
    // A fresh id for each class, 4001 to 4007, keeps an effect still running from an earlier round
    // out of the check.
    Define(++id, c.flags);
    ASSERT_EQ(game->m_pEffectSrcManager->GetEffectClass(id), c.cls);
    const bool played = c.cls < 4;
    std::vector<CEffectCtrlList::t_Snapshot> started;
    // Effects of earlier rounds may still be kept by the battle, so the count before is subtracted
    // and just the new one is judged.
    const size_t before = battle->CollectRunningEffects(started);
    battle->PlayEffect(id, {1, 2, 3}, {4, 5, 6}, 0, 0);
    EXPECT_EQ(!Running(id).empty(), played);
    ASSERT_EQ(battle->CollectRunningEffects(started) - before, played ? 1u : 0u)
        << "kept by the battle for the hit test";
    if (!played) continue;
    // The count above has proved that an effect was added, so the list is not empty and its last
    // entry is the one just played.
    const CEffectCtrlList::t_Snapshot& kept = started.back();
    EXPECT_EQ(kept.m_byFlag, 0) << "not ended by a hit";
    EXPECT_EQ((std::vector<uint32_t>(kept.m_auWords, kept.m_auWords + 4)), (std::vector<uint32_t>{2, 0, 0, 0}))
        << "hit mode 2: everyone";
  }
}

// The action's effect parts, reached as the playback reaches them.
class EffectPartAction : public CBattleActionCl {
 public:
  using CBattleActionCl::CBattleActionCl;
  // Calls the hook for a single part directly, so the test needs no action data and can look at
  // the part's effects afterwards.
  bool Start(CBtlActPartEffect& part, uint32_t id) { return OnEffectPart(part, id); }
};

TEST_F(BattlePinned, AnActionsEffectFollowsItsActorsByClass) {
  // Height and y are chosen so that each shows in the result: the feet at y -10 are 10 above the
  // ground, half of 80 is 40, and the effect's y comes out as 50, with the sign turned.
  ownActor->m_nHeight = 80;
  ownActor->m_fY = -10.0f;
  EffectPartAction action(nullptr, ownActor, true);
  uint32_t id = 5000;
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls);
    Define(++id, c.flags);
    CBtlActPartEffect part;
    ASSERT_TRUE(action.Start(part, id));
    ASSERT_EQ(part.Effects.size(), 1u);
    ASSERT_TRUE(part.Effects[0].ref);
    const CEffectPosParam* first = part.Effects[0].ref->m_refPos.Get();
    const CEffectPosParam* second = part.Effects[0].ref->m_refPos2.Get();
    // Class 7 follows with both positions, 4 and 5 with the first, 6 with the second, and 1 to 3
    // with neither. A following position is told from a fixed one by its type.
    const bool firstFollows = c.cls == 4 || c.cls == 5 || c.cls == 7, secondFollows = c.cls == 6 || c.cls == 7;
    EXPECT_EQ(dynamic_cast<const CEffectPosParamActorCl*>(first) != nullptr, firstFollows);
    EXPECT_EQ(dynamic_cast<const CEffectPosParamActorCl*>(second) != nullptr, secondFollows);
    EXPECT_EQ(first->GetHeight(), 80.0f) << "the actor's height";
    // The fixed point is compared for classes 1 to 5; for 6 and 7 the second position belongs to
    // an actor.
    if (secondFollows) continue;
    const qvk::CNVec3 at = second->GetPos();
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.z}), (std::vector<float>{640.0f, 50.0f, 0.0f}))
        << "the body's centre: 80 / 2 above the feet 10 above the ground";
  }
}

TEST_F(BattlePinned, TheEffectMessageReadsEachPositionFromItsOwnOffset) {
  Define(1500300, {0});
  // The head takes 12 bytes, floor, battle and effect id the next 16, so the first position starts
  // at 28 and the second at 40. All six floats differ, and the last word is a filler that would
  // stand out if a read slipped past 51.
  Receive(WireBytes()
              .Head(0, 169, 56)
              .U32(kFloor)
              .U64(kBattle)
              .U32(1500300)
              .F32(11.0f)
              .F32(-12.0f)
              .F32(13.0f)
              .F32(840.0f)
              .F32(-50.0f)
              .F32(7.0f)
              .U32(0xEEEEEEEE)
              .bytes);
  const std::vector<const CEffectObj*> effects = Running(1500300);
  ASSERT_FALSE(effects.empty());
  ASSERT_TRUE(effects[0]->m_refPos && effects[0]->m_refPos2);
  const qvk::CNVec3 first = effects[0]->m_refPos->GetPos(), second = effects[0]->m_refPos2->GetPos();
  EXPECT_EQ((std::vector<float>{first.x, first.y, first.z}), (std::vector<float>{11.0f, -12.0f, 13.0f}))
      << "offset 28";
  EXPECT_EQ((std::vector<float>{second.x, second.y, second.z}), (std::vector<float>{840.0f, -50.0f, 7.0f}))
      << "offset 40";
  EXPECT_EQ(effects[0]->m_refPos->GetHeight(), 0.0f);
  EXPECT_EQ(effects[0]->m_refPos->GetDir(), 6);
  EXPECT_EQ(effects[0]->m_refPos2->GetDir(), 6);
}

TEST_F(BattlePinned, ThePositionBarSpansTheFieldInTwoHundredPixels) {
  // Both axes shrink by 8, as 1600 field units fill 200 pixels. For (400, -160) that is 50 to the
  // right and 20 up: 30 + 300 + 50 - 8 = 372 and 40 + 196 - 20 - 18 = 198.
  struct Case {
    float x, y;
    float left, top;  // the marker's corner with the view scrolled to (30, 40)
  } cases[] = {
      {0.0f, 0.0f, 322.0f, 218.0f},      // 30 + 300 - 8, 40 + 196 - 18
      {800.0f, 0.0f, 422.0f, 218.0f},    // + 100
      {1600.0f, 0.0f, 522.0f, 218.0f},   // + 200: the whole field
      {400.0f, -160.0f, 372.0f, 198.0f}, // 160 above the ground: 20 higher
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
    ownActor->m_fX = c.x;
    ownActor->m_fY = c.y;
    float dx = 0, dy = 0, left = 0, top = 0;
    CBtlPosBar::MarkerOffset(*ownActor, dx, dy);
    CBtlPosBar::CellCorner(30.0f, 40.0f, dx, dy, left, top);
    EXPECT_FLOAT_EQ(left, c.left);
    EXPECT_FLOAT_EQ(top, c.top);
  }
}

TEST_F(BattlePinned, ThePositionBarsCellsAreTheImagesNineParts) {
  // Size in pixels, then the texture edges as fractions of 256: cell 0 begins at 8 / 256 = 0.03125
  // and is 16 / 256 = 0.0625 wide. The cells do not run left to right throughout: cell 6 lies
  // before cell 4 in the image.
  struct Cell {
    float w, h, l, t, r, b;
  } cells[] = {
      {16, 14, 0.03125f, 0.03515625f, 0.09375f, 0.08984375f}, {16, 14, 0.09375f, 0.03515625f, 0.15625f, 0.08984375f},
      {16, 14, 0.15625f, 0.03515625f, 0.21875f, 0.08984375f}, {16, 14, 0.21875f, 0.03515625f, 0.28125f, 0.08984375f},
      {16, 14, 0.34375f, 0.03515625f, 0.40625f, 0.08984375f}, {16, 14, 0.40625f, 0.03515625f, 0.46875f, 0.08984375f},
      {16, 14, 0.28125f, 0.03515625f, 0.34375f, 0.08984375f}, {16, 14, 0.46875f, 0.03515625f, 0.53125f, 0.08984375f},
      {200, 8, 0.03125f, 0.125f, 0.8125f, 0.15625f},
  };
  CBtlPosBar bar;
  ASSERT_TRUE(bar.Load());
  ASSERT_EQ(bar.GetCellCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(testing::Message() << "cell " << i);
    const t_BtlPosBarCell& got = bar.GetCells()[i];
    const Cell& c = cells[i];
    // Exact comparison works because multiples of 1 / 256 have exact float values.
    EXPECT_EQ((std::vector<float>{got.afSize[0], got.afSize[1], got.afTex[0], got.afTex[1], got.afTex[2], got.afTex[3]}),
              (std::vector<float>{c.w, c.h, c.l, c.t, c.r, c.b}));
    EXPECT_EQ(got.dwColour, 0xFFFFFFFFu);
  }
}

TEST_F(BattlePinned, ThePositionBarMarksTheOwnOtherPlayersAndEnemiesApart) {
  // A party id outweighs the kind: kind 2 is marked as a player's with party 9 and as an enemy's
  // without one. The numbers are indices into the bar's nine cells.
  struct Case {
    const char* what;
    uint32_t kind, party;
    int32_t cell;
  } cases[] = {
      {"another player", 1, 0, 5},
      {"a party character", 2, 9, 5},
      {"a monster", 2, 0, 6},
  };
  EXPECT_EQ(CBtlPosBar::CellFor(*ownActor), 0) << "the own fighter";
  uint64_t uid = 0x900;
  for (const Case& c : cases) {
    t_BtlActorCreateInfo info;
    info.qwUid = ++uid;
    info.dwKind = c.kind;
    info.dwPartyId = c.party;
    const CBtlActorCl* actor = battle->GetActors()->Create(info);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(CBtlPosBar::CellFor(*actor), c.cell) << c.what;
  }
}

TEST_F(BattlePinned, TheOpeningPanStartsAtTwelveHundred) {
  // The output is read with no update in between, so it is the pan's starting point and not a
  // place along its way.
  battle->StartCamera();
  EXPECT_FLOAT_EQ(battle->GetCamera().GetOutput().fCentreX, 1200.0f);
  EXPECT_TRUE(battle->IsOpening());
}

// The gauges shown over a fighter move toward the status by a hundredth of
// the maximum a frame, at least 1, without passing it.
TEST(BtlActorPinned, ShownGaugesFollowTheStatusByAHundredthOfTheMaximum) {
  // The status is a byte array of little-endian words: word 42 fills bytes 168 to 171, and 950 is
  // stored as B6 03 00 00.
  t_BtlActorCreateInfo info;
  info.qwUid = 7;
  info.dwKind = 2;
  // Status words 2 and 42: the first gauge and its maximum; 3 and 43 the second's.
  for (const auto& [word, value] : {std::pair{2u, 950u}, std::pair{42u, 950u}, std::pair{3u, 50u}, std::pair{43u, 50u}})
    for (uint32_t b = 0; b < 4; ++b) info.abyStatus[4 * word + b] = static_cast<uint8_t>(value >> (8 * b));
  CBtlActorManagerCl actors;
  CBtlActorCl* actor = actors.Create(info);
  ASSERT_NE(actor, nullptr);
  // The setters change the status after the actor was made, so the shown gauges still stand at 950
  // and 50 and have a way to go.
  actor->SetGaugeValue(900);
  actor->SetGauge2Value(47);
  std::vector<int32_t> first, second;
  // Seven frames cover the whole course of the first gauge: five steps of 9 down to 905, a
  // shortened one because 896 would pass 900, and one more to show that it stays.
  for (int frame = 0; frame < 7; ++frame) {
    actors.Update();
    first.push_back(actor->m_anShownGauge[0]);
    second.push_back(actor->m_anShownGauge[1]);
  }
  EXPECT_EQ(first, (std::vector<int32_t>{941, 932, 923, 914, 905, 900, 900})) << "9 a frame";
  EXPECT_EQ(second, (std::vector<int32_t>{49, 48, 47, 47, 47, 47, 47})) << "50 / 100 is 0: 1 a frame";
}

// Record 130 (5 units): +4 the effect the battle actor (id at +12) plays,
// +8 an effect on its field actor; zero words play nothing.
TEST_F(BattlePinned, Record130PlaysItsEffectOnTheBattleActorItNames) {
  constexpr uint32_t kHit = 1501300;
  Define(kHit, {0});
  // The hooks that handle the state message are a local object, lent to the play for this test.
  CPlayStateHooksCl state;
  play.m_pStateHooks = &state;
  const auto message = [](uint32_t effect) {
    WireBytes m;
    // Five units of 4 bytes make up record 130: its two-word head, the effect, the zero for the
    // field actor, and the actor's id in 8 bytes. Record 0 after it closes the list.
    m.Head(0, 178, 0).U32(0).U32(kFloor).U64(kBattle).U64(kOwn).U32(0);
    m.U16(130).U16(5).U32(effect).U32(0).U64(kOwn).U16(0).U16(1);
    return dispatchtest::Sized(m);
  };
  // The zero goes first, while nothing of this effect can be running yet; after the second message
  // the list would no longer be empty.
  Receive(message(0));
  EXPECT_TRUE(Running(kHit).empty());
  Receive(message(kHit));
  EXPECT_FALSE(Running(kHit).empty());
  // The local hooks end with the test body, before TearDown runs, so the pointer to them must be
  // gone by then.
  play.m_pStateHooks = nullptr;
}

}  // namespace
