// The field's step as the sound hears it: the listener stands on the own
// character,
// the floor's music starts with the step and turns to the crisis music with
// a disaster; and the server's sound
// (210) and music (211) messages, written by hand.
#include "FieldSoundFixture.h"

#include "CActorCl.h"
#include "CCharaFieldEffectCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaInfoCl.h"
#include "CPlaySessionCl.h"
#include "CTaskPlayMain.h"
#include "net/WireBytes.h"

#include <Gam_CNTaskSys.h>
#include <layer/clock.h>

#include <cmath>

namespace fieldsoundtest {
namespace {

using nettest::WireBytes;

constexpr int kTone = 150;  // level 3000

class FieldStepSound : public FieldSoundFixture {
 protected:
  void SetUp() override {
    FieldSoundFixture::SetUp();
    if (HasFatalFailure()) return;
    game->SetMasterVolume(100);
    context->m_pMyCharaData->m_pInfo = std::make_unique<CMyCharaInfoCl>();
    context->m_pMyCharaData->m_pInfo->m_FloorDesc.strMusic = "MSC_TOWN.wma";
    context->m_pMyCharaData->m_pInfo->m_FloorDesc.dwMusicVolume = 80;
    context->m_pPlaySession->m_dwFloorId = kFloor;
  }
  void Step(CTaskPlayMain& task) {
    layer::AdvanceTestClock(16);
    task.Exec(qvk::t_NTaskFrameInfo{context->m_pTaskSys, true, true, 1, 0, 16});
  }
  static std::vector<uint8_t> SoundMessage(uint32_t table, uint32_t id) {
    return WireBytes().Head(0, 210, 20).U32(table).U32(id).bytes;
  }
  static std::vector<uint8_t> MusicMessage(uint32_t number) {
    return WireBytes().Head(0, 211, 16).U32(number).bytes;
  }
};

// A tone at world (1000, 500), full within 100 units, min / distance beyond:
// the listener, 60 units above the ground on the own character 400 units
// left of it, hears it on the right at 100 / 404.5 of its level; 400 units
// right of it, on the left.
TEST_F(FieldStepSound, TheListenerFollowsTheOwnCharacter) {
  constexpr int kLoud = 300;  // level 6000
  WriteTone(kLoud);
  CActorCl* own = MakeOwn(4, 20);
  ASSERT_NE(own, nullptr);
  CTaskPlayMain task(nullptr);
  const qvk::CNVec3 at(1000.0f, 500.0f, 0.0f);
  const int heard = static_cast<int>(std::lround(6000.0 * 100.0 / std::hypot(400.0, 60.0)));
  for (const float x : {600.0f, 1400.0f}) {
    SCOPED_TRACE(x);
    own->m_fWorldX = x;
    own->m_fWorldY = 500.0f;
    Step(task);
    const uint32_t handle = sound.m_pSeManager->Play(0, kLoud, &at, 10.0f, 0);
    ASSERT_NE(handle, 0u);
    SoundFrame();
    const auto [left, right] = Mix();
    const int near = x < 1000.0f ? right : left;
    const int far = x < 1000.0f ? left : right;
    EXPECT_NEAR(near, heard, 2);
    EXPECT_LT(far, heard / 20) << "heard from the tone's side";
    sound.m_pSeManager->Stop(handle);
  }
}

TEST_F(FieldStepSound, TheFloorsMusicStartsWithTheStepAndADisasterTurnsItToTheCrisis) {
  CTaskPlayMain task(nullptr);
  task.Init();
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_TOWN.dat");
  EXPECT_EQ(game->GetPendingBgm().dwVolume, 80u);
  floor->SetDisaster(3);
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_CRISIS.dat");
  EXPECT_EQ(game->GetPendingBgm().dwVolume, 100u);
  floor->SetDisaster(0);
  EXPECT_EQ(game->GetPendingBgm().strName, "MSC_TOWN.dat");
}

TEST_F(FieldStepSound, TheServersSoundPlaysItsTableRowOnlyWithEffectsOn) {
  WriteTone(kTone);
  const struct {
    bool effectsOn;
    int level;
  } cases[] = {{true, LevelOf(kTone)}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effectsOn);
    game->SetSeEnable(c.effectsOn);
    Receive(SoundMessage(0, kTone));
    SoundFrame();
    EXPECT_EQ(Mix().first, c.level);
    sound.m_pSeManager->StopAll();
  }
}

TEST_F(FieldStepSound, TheServersMusicPlaysItsTrackOnlyWithMusicOn) {
  folder.Write("data/bgm/track.wav", zorvtest::BuildWave({2, 44100, 16}, zorvtest::Pcm16Bytes({1, 1, 1, 1})));
  ASSERT_EQ(sound.m_pBgmManager->AddBgm(4, "track.wav", 10.0f, true, 0), 4);
  const int idle = sound.m_pBgmManager->GetBgmState(4);
  game->SetBgmEnable(false);
  Receive(MusicMessage(4));
  EXPECT_EQ(sound.m_pBgmManager->GetBgmState(4), idle);
  game->SetBgmEnable(true);
  Receive(MusicMessage(4));
  EXPECT_NE(sound.m_pBgmManager->GetBgmState(4), idle);
}

}  // namespace
}  // namespace fieldsoundtest
