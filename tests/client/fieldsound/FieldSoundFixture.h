// The field with sound: the actor field of ActorFieldFixture, an engine
// sound object on the headless mixer bound to the game context's game sound,
// and sound-effect table 0 where every row plays a mono positional tone
// whose level names the row (level = 20 x row), so the mix tells which
// sound played and how loud.
#pragma once

#include "ActorFieldFixture.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "WaveWriter.h"

#include <DX9_CNDsBgmManager.h>
#include <Gam_CNFileSys.h>
#include <dsound.h>
#include <Dx8_CNSeManager2.h>
#include <Gam_CNGameSound2.h>
#include <layer/headless.h>

#include <cstring>
#include <vector>

namespace fieldsoundtest {

class FieldSoundFixture : public zorvtest::ActorFieldFixture {
 protected:
  static constexpr int kRows = 320;
  static constexpr float kMinDistance = 100.0f;

  static int16_t LevelOf(int row) { return static_cast<int16_t>(20 * row); }

  void SetUp() override {
    ActorFieldFixture::SetUp();
    if (HasFatalFailure()) return;
    layer::headless::SetAudioDevices({"Headless Output"});
    sound.Create(nullptr, nullptr, 64, 0);
    gi.m_pSound2 = &sound;
    for (int row = 0; row < kRows; ++row) {
      const std::string file = "tone" + std::to_string(row) + ".wav";
      qvk::NSeTblRec r{};
      std::strncpy(r.m_szFileName, file.c_str(), sizeof(r.m_szFileName) - 1);
      r.m_dwMode = qvk::NSE_MODE_3D;
      r.m_dwPlayFlags = row % 2 == 0 ? DSBPLAY_LOOPING : 0;
      r.m_fMinDistance = kMinDistance;
      r.m_fMaxDistance = 10000.0f;
      r.m_fNearDistance = 1.0f;
      r.m_fVolume = 10.0f;
      r.m_dwPriority = 3;
      records.push_back(r);
    }
    sound.m_pSeManager->LoadTable(0, kRows, records.data(), "se");
    // The voice tables, one row each.
    sound.m_pSeManager->LoadTable(1, 1, records.data(), "se");
    sound.m_pSeManager->LoadTable(2, 1, records.data(), "se");
    game = context->m_pGameSound;
    ASSERT_TRUE(game->Init(&sound, nullptr, true, true, true));
  }
  void TearDown() override {
    if (game != nullptr) game->Term();
    sound.Term();
    gi.m_pSound2 = nullptr;
    ActorFieldFixture::TearDown();
  }
  // Writes the tone of a row (mono, 16 bits, 22,050 samples).
  void WriteTone(int row) {
    folder.Write("data/se/tone" + std::to_string(row) + ".wav",
                 zorvtest::BuildWave({1, 44100, 16},
                                     zorvtest::Pcm16Bytes(std::vector<int16_t>(22050, LevelOf(row)))));
  }
  // Finishes the queued loads and runs the sound front once.
  void SoundFrame() {
    gi.m_pFileSys->WaitAll(true);
    sound.UpdateFrame();
  }
  // The next stereo frame of the mix: {left, right}.
  static std::pair<int, int> Mix() {
    const std::vector<int16_t> raw = layer::headless::PullAudio(1);
    return {raw[0], raw[1]};
  }

  qvk::CNGameSound2 sound;
  std::vector<qvk::NSeTblRec> records;
  CGameSoundCl* game = nullptr;
};

}  // namespace fieldsoundtest
