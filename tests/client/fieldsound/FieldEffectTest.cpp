// The characters' field effects on the field: footprints and ripples on the
// 230 ms rhythm by the ground under a walking actor, the effect list's room,
// and the step sounds of the own actor and of others near it, heard on the
// headless mixer.
#include "FieldSoundFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCharaFieldEffectCl.h"
#include "CFieldLayer.h"
#include "CFieldMapData.h"
#include "CImageBankMap.h"
#include "CRouteMover.h"
#include "CTaskPlayMain.h"
#include "FieldEffectFiles.h"
#include "t_ActorCreateInfo.h"

#include <Gam_CNFileSys.h>
#include <layer/clock.h>

#include <cmath>

namespace fieldsoundtest {
namespace {

class FieldEffects : public FieldSoundFixture {
 protected:
  void SetUp() override {
    FieldSoundFixture::SetUp();
    if (HasFatalFailure()) return;
    game->SetMasterVolume(100);
    zorvtest::WriteFootprintFiles(folder, "data");
    pkdMap.Create(gi.m_pFileSys, "brim tav");
    banks.Init(gi.m_pFileSys, nullptr);
    effects = context->m_pCharaFieldEffect;
    ASSERT_TRUE(effects->Init(gi.m_pFileSys, &pkdMap, &banks, 32));
    own = MakeOwn(4, 20);
    ASSERT_NE(own, nullptr);
  }
  void TearDown() override {
    if (effects != nullptr) effects->Release();
    FieldSoundFixture::TearDown();
  }
  // Every cell of the map gets the area word.
  void Ground(uint32_t dwArea) {
    for (int32_t y = 0; y < map->GetGridHeight(); ++y)
      for (int32_t x = 0; x < map->GetGridWidth(); ++x) map->GetCell(x, y)->dwArea = dwArea;
  }
  // The field-effect grid with one value everywhere.
  void EffectGrid(int32_t nValue) {
    map->SetGridCount(1);
    map->GetGrid(0)->Init(map->GetGridWidth(), map->GetGridHeight(), CCharaFieldEffectCl::kFieldEffectGridId,
                          nValue);
  }
  // One frame of the play step: actors, then the field effects, then the sound front.
  void Frame() {
    Frames(1);
    effects->Update();
    game->SetListenerPos(own->m_fWorldX, own->m_fWorldY);
    SoundFrame();
  }
  size_t Count(int32_t nKind) const {
    size_t n = 0;
    for (const auto& rec : effects->GetEffects()) n += rec->nKind == nKind;
    return n;
  }
  CActorCl* Other(uint64_t uid, int32_t x, int32_t y, uint32_t dwLook = 0) {
    t_ActorCreateInfo info;
    info.m_qwUid = uid;
    info.m_dwKind = 1;
    info.m_dwFloorId = kFloor;
    info.m_nCellX = x;
    info.m_nCellY = y;
    info.m_nMotion = 1;
    info.m_Status.m_dwLookId = dwLook;
    info.m_Status.m_nGaugeA = info.m_Status.m_nGaugeAMax = 100;
    return list.Create(info);
  }

  CImageBankMap banks;
  CCharaFieldEffectCl* effects = nullptr;
  CActorCl* own = nullptr;
};

TEST_F(FieldEffects, TheGroundUnderAWalkerChoosesFootprintsAndRipples) {
  // Area word -> footprints, ripples over 31 frames (ticks at frames 1, 16 and 31).
  const struct {
    uint32_t area;
    size_t footprints, ripples;
  } cases[] = {{0x10, 3, 0}, {0x20, 3, 0}, {0x30, 3, 0}, {0x4, 0, 3}, {0x14, 3, 3}, {0x0, 0, 0}, {0x8, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    // A new own actor: its work starts with both timers at 0.
    effects->Clear();
    manager->DeleteAll();
    UseMap(std::vector<std::string>(60, std::string(40, '.')));
    own = MakeOwn(4, 20);
    Ground(c.area);
    ASSERT_EQ(0, own->MoveTo(POINT{28, 20}, false, false, true));
    size_t footprints = 0, ripples = 0;
    for (int frame = 1; frame <= 31; ++frame) {
      const size_t f = Count(2), r = Count(1);
      Frame();
      footprints += Count(2) > f;
      ripples += Count(1) > r;
    }
    EXPECT_EQ(footprints, c.footprints);
    EXPECT_EQ(ripples, c.ripples);
  }
}

TEST_F(FieldEffects, FootprintsAlternateSidesAndFadeAfterTheirAnimation) {
  Ground(0x10);
  ASSERT_EQ(0, own->MoveTo(POINT{28, 20}, false, false, true));
  std::vector<std::pair<float, float>> offsets;
  for (int frame = 0; frame < 40; ++frame) {
    const size_t before = effects->GetEffects().size();
    Frame();
    if (effects->GetEffects().size() <= before) continue;
    const t_FieldEffectRec& rec = *effects->GetEffects().back();
    EXPECT_EQ(rec.nPriority, 1);
    offsets.emplace_back(rec.x - own->m_fWorldX, rec.y - own->m_fWorldY);
  }
  // Walking right (direction 6): 10 units along 6 x pi/4, then half a turn further.
  ASSERT_EQ(offsets.size(), 3u);
  const float a = 6 * 0.785398f;
  EXPECT_NEAR(offsets[0].first, std::cos(a) * 10.0f, 0.01f);
  EXPECT_NEAR(offsets[0].second, std::sin(a) * 10.0f, 0.01f);
  EXPECT_NEAR(offsets[1].second, -offsets[0].second, 0.01f);
  EXPECT_NEAR(offsets[2].second, offsets[0].second, 0.01f);
  // Each sprite plays its 10 frames once and goes.
  own->GetMover()->Stop();
  for (int frame = 0; frame < zorvtest::kFootprintFrames + 2; ++frame) Frame();
  EXPECT_TRUE(effects->GetEffects().empty());
}

TEST_F(FieldEffects, AStandingActorMakesNothingButInTheFrameItStopped) {
  Ground(0x14);
  Frames(20);
  EXPECT_TRUE(effects->GetEffects().empty());
  EXPECT_EQ(effects->GetSlots()[0].qwActorId, 0u);
  ASSERT_EQ(0, own->MoveTo(POINT{6, 20}, false, false, true));
  for (int i = 0; i < 200 && own->IsMoving(); ++i) Frame();
  ASSERT_FALSE(own->IsMoving());
  const size_t made = effects->GetEffects().size();
  effects->Clear();
  // The frame in which it stopped counted; now it stands.
  Frame();
  EXPECT_TRUE(effects->GetEffects().empty());
  EXPECT_GT(made, 0u);
}

// A runner (speed mode 2) over the field-effect grid makes the water effect
// of the ground's value on the footprint rhythm, at frames 1, 16 and 31 of
// 16 ms; walking, values without an effect and maps without the grid make
// none. No effect system plays it yet, so the record goes at the next update.
TEST_F(FieldEffects, ARunnerOnMarkedGroundMakesItsWaterEffectEvery230Ms) {
  const struct {
    const char* what;
    int32_t ground;
    bool grid, run;
    int32_t effect;
  } cases[] = {
      {"value 1", 1, true, true, 1500300},   {"value 2", 2, true, true, 1500500},
      {"value 6", 6, true, true, 1500800},   {"value 8", 8, true, true, 1500700},
      {"value 9", 9, true, true, 1500400},   {"value 3 has none", 3, true, true, 0},
      {"value 0 has none", 0, true, true, 0}, {"walking", 1, true, false, 0},
      {"no grid", 1, false, true, 0},
  };
  const auto water = CCharaFieldEffectCl::kKindWater;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    effects->Clear();
    manager->DeleteAll();
    UseMap(std::vector<std::string>(60, std::string(40, '.')));
    own = MakeOwn(4, 20);
    if (c.grid) EffectGrid(c.ground);
    ASSERT_EQ(0, own->MoveTo(POINT{28, 20}, false, false, true));
    if (!c.run) own->SetMoveSpeedMode(1);
    std::vector<int> made;
    for (int frame = 1; frame <= 31; ++frame) {
      const size_t before = Count(water);
      Frames(1);
      if (Count(water) > before) {
        made.push_back(frame);
        const t_FieldEffectRec& rec = *effects->GetEffects().back();
        EXPECT_EQ(rec.nEffectId, c.effect);
        EXPECT_EQ(rec.nPriority, 1);
        EXPECT_EQ(rec.x, own->m_fWorldX);
        EXPECT_EQ(rec.y, own->m_fWorldY);
        EXPECT_EQ(rec.pSprite, nullptr);
      }
      effects->Update();
      effects->Update();
      EXPECT_EQ(Count(water), 0u);
    }
    const std::vector<int> expected = c.effect != 0 ? std::vector<int>{1, 16, 31} : std::vector<int>();
    EXPECT_EQ(made, expected);
  }
}

// A water effect takes room as any effect: the own runner's displaces the
// oldest of another actor's; a ground value without an effect takes none.
TEST_F(FieldEffects, AWaterEffectTakesRoomOnlyWhenItHasAnEffect) {
  for (int i = 0; i < 33; ++i) effects->AddRipple(static_cast<float>(i), 0, false);
  effects->AddWaterEffect(100, 0, 3, true);
  ASSERT_EQ(effects->GetEffects().size(), 33u);
  EXPECT_EQ(effects->GetEffects().front()->x, 0.0f) << "nothing displaced";
  effects->AddWaterEffect(100, 0, 9, false);
  EXPECT_EQ(effects->GetEffects().back()->nKind, CCharaFieldEffectCl::kKindRipple) << "another's is refused";
  effects->AddWaterEffect(100, 0, 9, true);
  ASSERT_EQ(effects->GetEffects().size(), 33u);
  EXPECT_EQ(effects->GetEffects().front()->x, 1.0f);
  EXPECT_EQ(effects->GetEffects().back()->nEffectId, 1500400);
  // Before Init nothing is made.
  effects->Release();
  effects->AddWaterEffect(100, 0, 9, true);
  EXPECT_TRUE(effects->GetEffects().empty());
}

TEST_F(FieldEffects, AFullListRefusesOthersAndMakesRoomForTheOwnActor) {
  for (int i = 0; i < 40; ++i) effects->AddRipple(static_cast<float>(i), 0, false);
  ASSERT_EQ(effects->GetEffects().size(), 33u);
  EXPECT_EQ(effects->GetEffects().back()->x, 32.0f);
  effects->AddRipple(100, 0, true);
  ASSERT_EQ(effects->GetEffects().size(), 33u);
  EXPECT_EQ(effects->GetEffects().front()->x, 1.0f);
  EXPECT_EQ(effects->GetEffects().back()->x, 100.0f);
  EXPECT_EQ(effects->GetEffects().back()->nPriority, 1);
  // Own effects among themselves: the list stays full.
  effects->Clear();
  for (int i = 0; i < 40; ++i) effects->AddRipple(static_cast<float>(i), 0, true);
  EXPECT_EQ(effects->GetEffects().size(), 33u);
}

TEST_F(FieldEffects, StepSoundKindsByLookNumber) {
  const std::pair<uint32_t, int32_t> cases[] = {{0, 1},    {1199, 1}, {1200, 2}, {1211, 2}, {1212, 0},
                                                {1213, 2}, {1224, 2}, {1225, 0}, {1226, 1}};
  for (const auto& [look, kind] : cases) {
    own->GetStatus().m_dwLookId = look;
    EXPECT_EQ(CCharaFieldEffectCl::GetStepSoundKind(own), kind) << look;
  }
  EXPECT_EQ(effects->GetStepTable().size(), 25u);
  EXPECT_EQ(effects->GetStepTable().count(1212), 0u);
  const std::pair<int32_t, int32_t> ground[] = {{0, -1}, {1, 296}, {3, 298}, {5, 303}, {6, 300}, {10, 308}, {11, -1}};
  for (const auto& [value, id] : ground) EXPECT_EQ(CCharaFieldEffectCl::GroundSoundId(value), id) << value;
}

TEST_F(FieldEffects, TheOwnActorRunningOnMarkedGroundStepsEvery230Ms) {
  WriteTone(298);
  EffectGrid(3);
  ASSERT_EQ(0, own->MoveTo(POINT{28, 20}, false, false, true));
  ASSERT_EQ(own->m_nSpeedMode, 2);
  std::vector<int> stepFrames;
  uint32_t handle = 0;
  bool heard = false;
  for (int frame = 0; frame < 50; ++frame) {
    Frame();
    const t_StepSoundSlot& slot = effects->GetSlots()[0];
    EXPECT_EQ(slot.qwActorId, own->m_qwUid);
    if (slot.dwHandle != 0 && slot.dwHandle != handle) stepFrames.push_back(frame);
    handle = slot.dwHandle;
    const auto [left, right] = Mix();
    heard = heard || left + right > 0;
  }
  EXPECT_TRUE(heard);
  // The first update of the field effects only starts their clock; then
  // 230 ms counted down by 16 a frame: a step every 15 frames.
  EXPECT_EQ(stepFrames, (std::vector<int>{1, 16, 31, 46}));
  // Stopping frees the slot at the next update; a one-shot step is not cut.
  own->GetMover()->Stop();
  Frame();
  Frame();
  EXPECT_EQ(effects->GetSlots()[0].qwActorId, 0u);
}

TEST_F(FieldEffects, ThreeOthersNearTheOwnActorStepAndAFourthDoesNot) {
  EffectGrid(1);
  std::vector<CActorCl*> others;
  for (int i = 0; i < 4; ++i) others.push_back(Other(0x200 + i, 5 + i, 22));
  others.push_back(Other(0x300, 30, 50));  // far away
  for (CActorCl* actor : others) {
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(0, actor->MoveTo(POINT{actor->m_nCellX, actor->m_nCellY + 10}, false, false, true));
  }
  Frame();
  const std::vector<t_StepSoundSlot>& slots = effects->GetSlots();
  EXPECT_EQ(slots[0].qwActorId, 0u);  // the own actor stands
  EXPECT_EQ(slots[1].qwActorId, 0x200u);
  EXPECT_EQ(slots[2].qwActorId, 0x201u);
  EXPECT_EQ(slots[3].qwActorId, 0x202u);
  // With effects switched off nobody asks: every slot is freed at the next update.
  game->SetSeEnable(false);
  Frame();
  for (const t_StepSoundSlot& slot : slots) EXPECT_EQ(slot.qwActorId, 0u);
}

TEST_F(FieldEffects, ALookWithALoopingStepKeepsItAtTheActor) {
  WriteTone(306);
  CActorCl* other = Other(0x200, 6, 22, 1202);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(0, other->MoveTo(POINT{6, 40}, false, false, true));
  Frame();
  Frame();
  const t_StepSoundSlot& slot = effects->GetSlots()[1];
  ASSERT_EQ(slot.qwActorId, 0x200u);
  const uint32_t handle = slot.dwHandle;
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(slot.nTimer, CCharaFieldEffectCl::kStepLoop);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(slot.dwHandle, handle);  // started once, then only moved
  EXPECT_TRUE(sound.m_pSeManager->IsPlaying(handle));
  other->GetMover()->Stop();
  Frame();
  Frame();
  EXPECT_EQ(slot.qwActorId, 0u);
  EXPECT_FALSE(sound.m_pSeManager->IsPlaying(handle));
}

// The field step advances the field effects and the game sound once each.
TEST_F(FieldEffects, EachFieldStepAdvancesTheFieldEffectsAndTheSoundOnce) {
  CTaskPlayMain task(nullptr);
  const uint32_t effectFrames = effects->GetFrameCounter();
  for (int i = 0; i < 3; ++i) {
    layer::AdvanceTestClock(16);
    task.Exec(qvk::t_NTaskFrameInfo{context->m_pTaskSys, true, true, 1, 0, 16});
  }
  EXPECT_EQ(effects->GetFrameCounter(), effectFrames + 3);
  EXPECT_EQ(game->GetFrameCount(), 3u);
}

// The field step's end stops the footprints and ripples of every actor.
TEST_F(FieldEffects, TheFieldStepsEndStopsEveryFootprintAndRipple) {
  effects->AddRipple(100.0f, 100.0f, true);
  effects->AddFootprint(200.0f, 100.0f, false, 2, 1, false);
  ASSERT_EQ(effects->GetEffects().size(), 2u);
  CTaskPlayMain(nullptr).Term();
  EXPECT_TRUE(effects->GetEffects().empty());
}

}  // namespace
}  // namespace fieldsoundtest
