// The floor's ambient sounds: objects from the map's sound layer, the four
// nearest of a group sounding within range, loops kept and stopped, the
// occasional sounds' intervals, and the mix they make around the listener.
#include "FieldSoundFixture.h"

#include "CFieldLayer.h"
#include "CFieldMapData.h"
#include "CMyCharaDataCl.h"
#include "CSoundObjectManager.h"
#include "CSoundObjectSometimeSe.h"

#include <layer/clock.h>

namespace fieldsoundtest {
namespace {

class SoundObjects : public FieldSoundFixture {
 protected:
  void SetUp() override {
    FieldSoundFixture::SetUp();
    game->SetMasterVolume(100);
  }
  // The listener where the own character would put it (z -60).
  void Listen(float x, float y) { game->SetListenerPos(x, y); }
  // Frames of the manager with the sound front, 16 ms each.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      objects.Update();
      SoundFrame();
    }
  }
  std::vector<bool> Audible() const {
    std::vector<bool> out;
    for (const auto& object : objects.GetObjects()) out.push_back(object->m_bAudible);
    return out;
  }

  CSoundObjectManager objects;
};

TEST_F(SoundObjects, TheMapsSoundLayerPlacesObjectsAtCellCentres) {
  map->SetGridCount(1);
  map->GetGrid(0)->Init(4, 3, CSoundObjectManager::kSoundLayerId, 0);
  // Fire (loop), a seagull (occasional), no definition (99, 148), nothing (0, -1).
  map->GetGrid(0)->SetCell(1, 0, 100);
  map->GetGrid(0)->SetCell(3, 2, 109);
  map->GetGrid(0)->SetCell(0, 1, 99);
  map->GetGrid(0)->SetCell(2, 1, 148);
  map->GetGrid(0)->SetCell(2, 2, -1);
  objects.Build(map.get());
  ASSERT_EQ(objects.GetObjects().size(), 2u);
  const CSoundObjectBase& fire = *objects.GetObjects()[0];
  EXPECT_EQ(fire.m_nDefId, 100);
  EXPECT_EQ(fire.m_nGroup, 100);
  EXPECT_EQ(fire.m_nSoundId, 292);
  EXPECT_FLOAT_EQ(fire.m_fVolume, 10.0f);
  EXPECT_EQ(fire.m_fX, 64 * 1 + 32);
  EXPECT_EQ(fire.m_fY, 16);
  EXPECT_EQ(fire.m_dwTimer, 1000u);
  const CSoundObjectBase& gull = *objects.GetObjects()[1];
  EXPECT_EQ(gull.m_nSoundId, 72);
  EXPECT_EQ(gull.m_fX, 64 * 3 + 32);
  EXPECT_EQ(gull.m_fY, 32 * 2 + 16);
  EXPECT_EQ(gull.m_dwTimer, 2000u);
  EXPECT_EQ(static_cast<const CSoundObjectSometimeSe&>(gull).m_dwInterval, 30000u);
  // Without the layer a build leaves nothing.
  map->SetGridCount(0);
  objects.Build(map.get());
  EXPECT_TRUE(objects.GetObjects().empty());
}

TEST_F(SoundObjects, OnlyTheFourNearestOfAGroupWithinRangeSound) {
  Listen(0, 0);
  // Distances from (0, 0, -60): x = sqrt(d^2 - 3600).
  const auto at = [](float d) { return std::sqrt(d * d - 3600.0f); };
  for (float d : {500.0f, 100.0f, 300.0f, 200.0f, 400.0f}) objects.CreateObject(100, at(d), 0, 0);
  objects.CreateObject(112, at(999.9f), 0, 0);   // another group, just within range
  objects.CreateObject(113, at(1000.0f), 0, 0);  // at the range: never
  objects.CreateObject(103, 0, 0, 0);            // right below the listener: 60 away
  Run(1);
  EXPECT_EQ(Audible(), (std::vector<bool>{false, true, true, true, true, true, false, true}));
  EXPECT_FLOAT_EQ(objects.GetObjects()[7]->m_fDistance, 60.0f);
}

TEST_F(SoundObjects, LoopsStartWhenHeardAndStopWhenNot) {
  WriteTone(292);
  Listen(0, 0);
  objects.CreateObject(100, 200, 0, 0);
  Run(62);  // the first look after 1,000 ms
  const CSoundObjectBase& fire = *objects.GetObjects()[0];
  EXPECT_EQ(fire.m_dwHandle, 0u);
  Run(1);
  ASSERT_NE(fire.m_dwHandle, 0u);
  Run(1);
  // To the right of the listener.
  auto [left, right] = Mix();
  EXPECT_GT(right, 0);
  EXPECT_GT(right, left);
  EXPECT_LT(right, LevelOf(292));
  // Listening from the other side puts it on the left.
  Listen(400, 0);
  Run(1);
  std::tie(left, right) = Mix();
  EXPECT_GT(left, right);
  // Out of range: stopped at once, looked at again a second later.
  Listen(2000, 0);
  Run(1);
  EXPECT_EQ(fire.m_dwHandle, 0u);
  EXPECT_EQ(fire.m_dwTimer, 1000u);
  Run(2);
  EXPECT_EQ(Mix(), std::make_pair(0, 0));
}

TEST_F(SoundObjects, SwitchingEffectsOffOrEnteringABattleStopsTheLoops) {
  WriteTone(292);
  Listen(0, 0);
  objects.CreateObject(100, 100, 0, 0);
  Run(64);
  const CSoundObjectBase& fire = *objects.GetObjects()[0];
  const uint32_t handle = fire.m_dwHandle;
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(objects.IsActive());
  context->m_pMyCharaData->m_dwBattleScene = 1;
  Run(1);
  EXPECT_FALSE(objects.IsActive());
  EXPECT_FALSE(sound.m_pSeManager->IsPlaying(handle));
  context->m_pMyCharaData->m_dwBattleScene = 0;
  Run(1);
  EXPECT_NE(fire.m_dwHandle, 0u);  // the timer was at 0: it starts again at once
  game->SetSeEnable(false);
  Run(1);
  EXPECT_FALSE(objects.IsActive());
  EXPECT_EQ(Mix(), std::make_pair(0, 0));
}

TEST_F(SoundObjects, OccasionalSoundsKeepTheirIntervals) {
  Listen(0, 0);
  // Definition -> first play (ms), then the interval (ms).
  const struct {
    int32_t id;
    uint32_t first, interval;
  } cases[] = {{133, 5000, 120000}, {109, 2000, 30000}, {142, 2000, 30000}, {136, 2000, 20000}, {141, 2000, 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    objects.Clear();
    ASSERT_TRUE(objects.CreateObject(c.id, 100, 0, 0));
    const auto& object = static_cast<const CSoundObjectSometimeSe&>(*objects.GetObjects()[0]);
    EXPECT_EQ(object.m_dwTimer, c.first);
    EXPECT_EQ(object.m_dwInterval, c.interval);
    // Counted as 16 ms a frame: played in the frame where the timer reaches 16 or less.
    const int frames = static_cast<int>((c.first + 15) / 16);
    for (int i = 0; i < frames - 1; ++i) objects.Update();
    EXPECT_GT(object.m_dwTimer, 0u);
    objects.Update();
    EXPECT_EQ(object.m_dwTimer, c.interval);
  }
}

}  // namespace
}  // namespace fieldsoundtest
