// The mixer on SDL's audio thread: with SDL's silent "dummy" driver the
// device pulls frames in real time, so a playing buffer's cursor moves on
// without anyone pulling by hand.
#include <dsound.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

TEST(SdlAudio, DevicePullsTheMixOnItsOwnThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0, 88200 * 4, 0, &format, {}};
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  DWORD cursor = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (cursor == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    buffer->GetCurrentPosition(&cursor, nullptr);
  }
  EXPECT_GT(cursor, 0u);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_EQ(ds->Release(), 0u);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}
