// The DirectSound base over the layer's headless mixer.
#include "Dx8_CBaseSound.h"
#include "Sys_CustomAssert.h"

#include "LeBytes.h"
#include "ScratchFolder.h"
#include "ScratchLog.h"
#include "WaveWriter.h"

#include <layer/headless.h>
#include <layer/sound.h>

#include <gtest/gtest.h>

#include <cstring>

using zorvtest::BuildWave;
using zorvtest::WaveChunk;
using zorvtest::WaveFormat;
using zorvtest::WaveFormatBytes;
using zorvtest::WaveImage;

namespace {

// Gives each test an initialised sound object on a simulated output device. Tests load wave images
// built in memory, then look at the record, at the DirectSound buffer behind it or at the mixed
// output.
class BaseSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Init, which fails with NBSOUND_INIT_NO_HARDWARE when the list is empty.
    layer::headless::SetAudioDevices({"Headless Output"});
    ASSERT_EQ(m_sound.Init(nullptr, nullptr, 2, 44100, 16, 0), NBSOUND_INIT_OK);
  }
  // Reserves a record for an image and loads it: LoadBuffer's result.
  int Load(const std::string& image, uint32_t mode = NBSOUND_MODE_PLAIN, uint32_t mask = 0,
           uint16_t* no = nullptr) {
    // The record gets a bare pointer to the image and LoadBuffer reads through it later. A deque
    // keeps earlier elements in place when it grows, so pointers already handed out stay valid.
    m_images.push_back(image);
    uint16_t alloc = 0;
    const std::string& kept = m_images.back();
    EXPECT_EQ(m_sound.AllocBufferMem(true, NBSOUND_ANY, reinterpret_cast<const BYTE*>(kept.data()),
                                     static_cast<uint32_t>(kept.size()), &alloc),
              NBSOUND_OK);
    // Set before the load, so a test can still examine the record when the load is refused.
    if (no) *no = alloc;
    return m_sound.LoadBuffer(alloc, mode, 1, mask);
  }
  // The buffer's bytes as they stand.
  std::string Contents(uint16_t no) {
    IDirectSoundBuffer8* buffer = m_sound.GetRecord(no).m_SoundBuffer.m_pDSBuffer;
    void* p = nullptr;
    DWORD n = 0;
    // With DSBLOCK_ENTIREBUFFER the size argument is ignored. Locking from offset 0 never wraps,
    // so the second region can be left null.
    EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    std::string bytes(static_cast<char*>(p), n);
    buffer->Unlock(p, n, nullptr, 0);
    return bytes;
  }
  int16_t NextLeft() { return layer::headless::PullAudio(1)[0]; }

  ScratchFolder m_folder;
  CBaseSound m_sound;
  std::deque<std::string> m_images;
};

TEST(BaseSoundInit, NoSoundHardwareIsResultTwoAndEveryCallSaysNoDevice) {
  // The device list outlives the test, so it is put back at the end for those that follow.
  layer::headless::SetAudioDevices({});
  CBaseSound sound;
  EXPECT_EQ(sound.Init(nullptr, nullptr, 2, 44100, 16, 0), NBSOUND_INIT_NO_HARDWARE);
  EXPECT_FALSE(sound.HasDevice());
  uint16_t no = 0;
  EXPECT_EQ(sound.AllocBuffer(true, NBSOUND_ANY, "a.wav", &no), NBSOUND_NO_DEVICE);
  EXPECT_EQ(sound.Play(0, 0), NBSOUND_NO_DEVICE);
  EXPECT_EQ(sound.SetListener(0, 0, 0, 0), NBSOUND_NO_DEVICE);
  EXPECT_EQ(sound.ReleaseGroup(NBSOUND_ANY), NBSOUND_NO_DEVICE);
  // Without a device the description is an empty string and not null, so callers can print it
  // unchecked.
  EXPECT_STREQ(sound.GetDeviceDescription(), "");
  layer::headless::SetAudioDevices({"Headless Output"});
}

TEST(BaseSoundInit, DeviceDescriptionOfTheChosenDevice) {
  layer::headless::SetAudioDevices({"Speakers", "Headphones"});
  CBaseSound sound;
  // The last argument picks the device: 2 gives the second name in the list, so listed devices
  // count from one.
  ASSERT_EQ(sound.Init(nullptr, nullptr, 2, 44100, 16, 2), NBSOUND_INIT_OK);
  EXPECT_STREQ(sound.GetDeviceDescription(), "Headphones");
  EXPECT_TRUE(sound.HasListener());
  // Called explicitly because the next line checks that the output is closed while the object
  // still exists.
  sound.Term();
  EXPECT_FALSE(layer::headless::AudioOpen());
  layer::headless::SetAudioDevices({"Headless Output"});
}

TEST_F(BaseSoundTest, ShortSoundGetsAHundredFiftyMillisecondsOfSilenceBehind) {
  // 20 ms mono 22050 Hz 16-bit: 882 bytes of data, 2 x 22050 x 0.15 = 6615 bytes of buffer.
  const std::string samples(882, '\x11');
  uint16_t no = 0;
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, samples), NBSOUND_MODE_PLAIN, 0, &no), NBSOUND_OK);
  EXPECT_EQ(m_sound.GetRecord(no).m_dwBufferBytes, 6615u);
  EXPECT_EQ(m_sound.GetRecord(no).m_dwDataBytes, 882u);
  // The samples start after the 12-byte RIFF head, the 24-byte format chunk and the 8-byte head of
  // the data chunk.
  EXPECT_EQ(m_sound.GetRecord(no).m_dwDataOffset, 44u);
  EXPECT_EQ(Contents(no), samples + std::string(6615 - 882, '\0'));
  // 8-bit sound is padded with its own silence, 0x80.
  ASSERT_EQ(Load(BuildWave({1, 11025, 8}, std::string(10, '\x90')), NBSOUND_MODE_PLAIN, 0, &no), NBSOUND_OK);
  // 11025 x 0.15 is 1653.75, and the buffer size is rounded down to 1653.
  EXPECT_EQ(Contents(no), std::string(10, '\x90') + std::string(1653 - 10, '\x80'));
  // A sound longer than the minimum keeps its own length.
  ASSERT_EQ(Load(BuildWave({2, 8000, 16}, std::string(4802, '\x01')), NBSOUND_MODE_PLAIN, 0, &no),
            NBSOUND_OK);
  // The minimum here is 2 x 2 x 8000 x 0.15 = 4800 bytes. The data is just above it, so nothing is
  // added.
  EXPECT_EQ(m_sound.GetRecord(no).m_dwBufferBytes, 4802u);
}

TEST_F(BaseSoundTest, ThreeDimensionalLoadsNeedMono) {
  uint16_t no = 0;
  EXPECT_EQ(Load(BuildWave({2, 22050, 16}, std::string(400, '\0')), NBSOUND_MODE_3D, 0, &no),
            NBSOUND_LOAD_FAILED);
  // A refused load leaves the record reserved but without a buffer.
  EXPECT_FALSE(m_sound.IsLoaded(no));
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, std::string(400, '\0')), NBSOUND_MODE_3D, 0, &no), NBSOUND_OK);
  EXPECT_NE(m_sound.GetRecord(no).m_SoundBuffer.m_pDS3DBuffer, nullptr);
}

TEST_F(BaseSoundTest, LaterDataChunkWins) {
  // The chunk between the two has an odd length, and RIFF follows such a chunk with a pad byte
  // that does not count in its size.
  const std::string image =
      WaveImage({WaveChunk("fmt ", WaveFormatBytes({1, 44100, 16})), WaveChunk("data", std::string(8, 'a')),
                 WaveChunk("LIST", "xyz"), WaveChunk("data", std::string(6, 'b'))});
  uint16_t no = 0;
  ASSERT_EQ(Load(image, NBSOUND_MODE_PLAIN, 0, &no), NBSOUND_OK);
  // The first chunk was 8 bytes long, so any of its data left behind would show as 'a' in the last
  // two places.
  EXPECT_EQ(Contents(no).substr(0, 8), std::string(6, 'b') + std::string(2, '\0'));
  EXPECT_EQ(m_sound.GetRecord(no).m_dwDataOffset, image.size() - 6);
}

TEST_F(BaseSoundTest, DamagedImagesAreRefusedWithALogLine) {
  // Has to exist before the first load, since the refusals are counted from its text.
  ScratchLog log(m_folder);
  const std::string good = BuildWave({1, 22050, 16}, std::string(100, '\0'));
  // Overwrites width bytes at an offset, lowest byte first: patched(40, 101, 4) writes 65 00 00 00
  // over the data size. The copy keeps the good image intact for the other cases.
  auto patched = [&](size_t at, uint32_t value, size_t width) {
    std::string s = good;
    for (size_t i = 0; i < width; ++i) s[at + i] = static_cast<char>(value >> (8 * i));
    return s;
  };
  // The offsets belong to the plain 44-byte head: 16 format size, 22 channels, 24 rate, 32 block
  // alignment, 34 bits per sample, 40 data size. Each case breaks one thing, so a refusal points
  // to one check.
  const struct {
    const char* what;
    std::string image;
  } cases[] = {
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"header only, cut short", good.substr(0, 11)},
      {"data size one past the end", patched(40, 101, 4)},
      {"format size past the end", patched(16, 0x7FFFFFF0, 4)},
      {"format chunk too short", WaveImage({WaveChunk("fmt ", WaveFormatBytes({1, 22050, 16}).substr(0, 15)),
                                            WaveChunk("data", "ab")})},
      {"zero channels", patched(22, 0, 2)},
      {"three channels", patched(22, 3, 2)},
      {"rate zero", patched(24, 0, 4)},
      {"absurd rate", patched(24, 0xFFFFFFFF, 4)},
      {"12-bit samples", patched(34, 12, 2)},
      {"block alignment wrong", patched(32, 3, 2)},
      {"no data chunk", WaveImage({WaveChunk("fmt ", WaveFormatBytes({1, 22050, 16}))})},
      {"no format chunk", WaveImage({WaveChunk("data", "abcd")})},
  };
  for (const auto& c : cases) {
    uint16_t no = 0;
    EXPECT_EQ(Load(c.image, NBSOUND_MODE_PLAIN, 0, &no), NBSOUND_LOAD_FAILED) << c.what;
    EXPECT_FALSE(m_sound.IsLoaded(no)) << c.what;
  }
  const std::string text = log.Text();
  size_t lines = 0;
  // Counts how often the word occurs, so a refusal must log it exactly once. A new message that
  // used it twice would break the total.
  for (size_t at = text.find("refused"); at != std::string::npos; at = text.find("refused", at + 1)) ++lines;
  EXPECT_EQ(lines, std::size(cases));
  // Exactly whole: the data chunk ending on the image's last byte loads.
  EXPECT_EQ(Load(patched(40, 100, 4)), NBSOUND_OK);
}

TEST_F(BaseSoundTest, EffectMaskAttachesExactlyItsEffects) {
  uint16_t no = 0;
  // 0x0A has two bits set, 0x02 and 0x08, and they stand for the compressor and the echo. The
  // seven other interfaces must stay null.
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, std::string(100, '\0')), NBSOUND_MODE_PLAIN, 0x0A, &no),
            NBSOUND_OK);
  const CBaseSound::t_SoundBuffer& fx = m_sound.GetRecord(no).m_SoundBuffer;
  EXPECT_NE(fx.m_pCompressor, nullptr);
  EXPECT_NE(fx.m_pEcho, nullptr);
  EXPECT_EQ(fx.m_pChorus, nullptr);
  EXPECT_EQ(fx.m_pDistortion, nullptr);
  EXPECT_EQ(fx.m_pFlanger, nullptr);
  EXPECT_EQ(fx.m_pGargle, nullptr);
  EXPECT_EQ(fx.m_pParamEq, nullptr);
  EXPECT_EQ(fx.m_pWavesReverb, nullptr);
  EXPECT_EQ(fx.m_pI3DL2Reverb, nullptr);
  // The reverb bit is the Waves reverb on a plain buffer and I3DL2 in 3D.
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, std::string(100, '\0')), NBSOUND_MODE_3D, 0x80, &no), NBSOUND_OK);
  EXPECT_NE(m_sound.GetRecord(no).m_SoundBuffer.m_pI3DL2Reverb, nullptr);
  EXPECT_EQ(m_sound.GetRecord(no).m_SoundBuffer.m_pWavesReverb, nullptr);
}

TEST_F(BaseSoundTest, PlayOnALostBufferRestoresItSilent) {
  uint16_t no = 0;
  // 20000 samples make 40000 bytes, well over the minimum of 13230, so the buffer has no padding
  // and a zero heard later cannot come from there. The rate matches the device's, so samples come
  // out unchanged.
  ASSERT_EQ(Load(BuildWave({1, 44100, 16}, zorvtest::Pcm16Bytes(std::vector<int16_t>(20000, 3000))),
                 NBSOUND_MODE_PLAIN, 0, &no),
            NBSOUND_OK);
  ASSERT_EQ(m_sound.Play(DSBPLAY_LOOPING, no), NBSOUND_OK);
  EXPECT_EQ(NextLeft(), 3000);
  layer::LoseSoundBuffers();
  // The first Play after the loss gets the memory back and says so, but another call is needed to
  // start the sound.
  EXPECT_EQ(m_sound.Play(DSBPLAY_LOOPING, no), NBSOUND_RESTORED);
  EXPECT_EQ(m_sound.Play(DSBPLAY_LOOPING, no), NBSOUND_OK);
  DWORD status = 0;
  // GetStatus answers with DirectSound result codes, DS_OK or E_FAIL, and not with the NBSOUND
  // codes of the other calls.
  ASSERT_EQ(m_sound.GetStatus(no, &status), DS_OK);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, DWORD(DSBSTATUS_PLAYING));
  // Restoring brings back the buffer but not its samples: it plays silence until the sound is
  // loaded again.
  EXPECT_EQ(NextLeft(), 0);
}

TEST_F(BaseSoundTest, VolumeIsClampedAndResultCodesName) {
  uint16_t no = 0;
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, std::string(100, '\0')), NBSOUND_MODE_PLAIN, 0, &no), NBSOUND_OK);
  // 1 lies outside DirectSound's range, which ends at 0, so a GetVolume that stored nothing would
  // be noticed.
  LONG volume = 1;
  ASSERT_EQ(m_sound.SetVolume(no, 500), NBSOUND_OK);
  m_sound.GetRecord(no).m_SoundBuffer.m_pDSBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, 0);
  // DirectSound volumes run from -10000 to 0 in hundredths of a decibel, and values beyond either
  // end are brought to that end.
  ASSERT_EQ(m_sound.SetVolume(no, -20000), NBSOUND_OK);
  m_sound.GetRecord(no).m_SoundBuffer.m_pDSBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, -10000);
  // The next record exists but has no buffer, while 256 lies past the last record, 255. The two
  // get different codes.
  EXPECT_EQ(m_sound.SetVolume(no + 1, 0), NBSOUND_NO_BUFFER);
  EXPECT_EQ(m_sound.SetVolume(256, 0), NBSOUND_RANGE);
  EXPECT_EQ(m_sound.Play(0, 255), NBSOUND_NO_BUFFER);
  EXPECT_EQ(m_sound.Play(0, 256), NBSOUND_RANGE);
  DWORD status = 0;
  EXPECT_EQ(m_sound.GetStatus(7, &status), E_FAIL);
  // The walk over all records stops at the first without a buffer.
  EXPECT_EQ(m_sound.SetVolume(NBSOUND_ALL, -100), NBSOUND_NO_BUFFER);
  // The loaded record comes first in the walk and has its new volume although the call returned an
  // error. A failure with NBSOUND_ALL therefore does not mean that nothing changed.
  m_sound.GetRecord(no).m_SoundBuffer.m_pDSBuffer->GetVolume(&volume);
  EXPECT_EQ(volume, -100);
}

TEST_F(BaseSoundTest, ReleaseGroupKeepsReservationsWithoutBuffers) {
  uint16_t loaded = 0;
  ASSERT_EQ(Load(BuildWave({1, 22050, 16}, std::string(100, '\0')), NBSOUND_MODE_PLAIN, 0, &loaded),
            NBSOUND_OK);
  uint16_t reserved = 0;
  // This record has a name but is never loaded, so it counts as taken without having a buffer.
  ASSERT_EQ(m_sound.AllocBuffer(true, NBSOUND_ANY, "later.wav", &reserved), NBSOUND_OK);
  EXPECT_NE(reserved, loaded);
  EXPECT_EQ(m_sound.ReleaseBuffer(reserved), NBSOUND_NO_BUFFER);
  ASSERT_EQ(m_sound.ReleaseGroup(NBSOUND_ANY), NBSOUND_OK);
  // Only the record that had a buffer is given back. The reserved one keeps its name and can still
  // be loaded.
  EXPECT_FALSE(m_sound.GetRecord(loaded).m_bInfoAlloc);
  EXPECT_TRUE(m_sound.GetRecord(reserved).m_bInfoAlloc);
  EXPECT_STREQ(m_sound.GetRecord(reserved).m_szName, "later.wav");
  EXPECT_EQ(m_sound.FindFreeBuffer(), loaded);
}

TEST_F(BaseSoundTest, AllocationChoosesRecords) {
  // Starts at a number that no call here should return, so an output that was not written would
  // show.
  uint16_t no = 99;
  // With false the given number is taken as it stands; with true it is a wish, and a taken number
  // leads to a free one.
  ASSERT_EQ(m_sound.AllocBuffer(false, 5, "five.wav", &no), NBSOUND_OK);
  EXPECT_EQ(no, 5);
  ASSERT_EQ(m_sound.AllocBuffer(true, 5, "other.wav", &no), NBSOUND_OK);
  EXPECT_EQ(no, 0);  // 5 is taken: the lowest free one
  // Takes the records from 1 up except 5. Together with 0 and 5 from above, none is left free.
  for (int i = 1; i < NBSOUND_BUFFER_MAX; ++i) {
    if (i != 5) {
      ASSERT_EQ(m_sound.AllocBuffer(false, static_cast<uint16_t>(i), "x", &no), NBSOUND_OK);
    }
  }
  EXPECT_EQ(m_sound.AllocBuffer(true, NBSOUND_ANY, "y", &no), NBSOUND_NO_FREE);
  EXPECT_EQ(m_sound.AllocBuffer(false, 256, "y", &no), NBSOUND_RANGE);
}

TEST_F(BaseSoundTest, LoadsFromAFile) {
  m_folder.Write("se/hit.wav",
                 BuildWave({1, 44100, 16}, zorvtest::Pcm16Bytes(std::vector<int16_t>(8000, 1234))));
  uint16_t no = 0;
  ASSERT_EQ(m_sound.AllocBuffer(true, NBSOUND_ANY, "se/hit.wav", &no), NBSOUND_OK);
  ASSERT_EQ(m_sound.LoadBuffer(no, NBSOUND_MODE_PLAIN, 3, 0), NBSOUND_OK);
  ASSERT_EQ(m_sound.Play(0, no), NBSOUND_OK);
  EXPECT_EQ(NextLeft(), 1234);
  uint16_t missing = 0;
  // Reserving only notes the name. The file is opened by LoadBuffer, so a missing one is reported
  // there.
  ASSERT_EQ(m_sound.AllocBuffer(true, NBSOUND_ANY, "se/none.wav", &missing), NBSOUND_OK);
  EXPECT_EQ(m_sound.LoadBuffer(missing, NBSOUND_MODE_PLAIN, 3, 0), NBSOUND_LOAD_FAILED);
}

}  // namespace
