// The DirectSound component through the headless mix: known inputs, and the
// 16-bit stereo frames that come out.
#include <dsound.h>
#include <layer/headless.h>
#include <layer/sound.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = layer::kMixRate;

struct Frame {
  int left;
  int right;
};

// Pairs the interleaved samples into frames, left first. The bound i + 1 < raw.size() drops an odd
// sample at the end instead of reading past it.
std::vector<Frame> Pull(int frames) {
  const std::vector<int16_t> raw = layer::headless::PullAudio(frames);
  std::vector<Frame> out;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) out.push_back({raw[i], raw[i + 1]});
  return out;
}

// The block align is the bytes in one frame, and the byte rate follows from it: 16-bit stereo
// gives 2 * 16 / 8 = 4, so 44100 Hz gives 176400 bytes a second.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
  const WORD align = static_cast<WORD>(channels * bits / 8);
  return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

class DirectSoundMix : public ::testing::Test {
 protected:
  // The device list has to be set before DirectSoundCreate8, which fails with DSERR_NODRIVER when
  // the list is empty.
  void SetUp() override {
    layer::headless::Reset();
    layer::headless::SetAudioDevices({"Headless Output"});
    ASSERT_EQ(DirectSoundCreate8(nullptr, &m_ds, nullptr), DS_OK);
    ASSERT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE), DS_OK);
  }
  // Buffers, 3D interfaces and the listener go first, then the device. Its Release must return 0,
  // so a reference that a test forgot to hand to m_objects can show up here, and the last release
  // must also close the audio output. m_ds is still null if creation failed in SetUp.
  void TearDown() override {
    for (IUnknown* object : m_objects) object->Release();
    if (m_ds) {
      EXPECT_EQ(m_ds->Release(), 0u);
    }
    EXPECT_FALSE(layer::headless::AudioOpen());
  }

  // A secondary buffer holding 16-bit samples (interleaved when stereo).
  IDirectSoundBuffer8* Buffer(const std::vector<int16_t>& samples, WORD channels, DWORD rate, DWORD flags) {
    WAVEFORMATEX format = Pcm(channels, rate, 16);
    // The buffer size is in bytes, two for each 16-bit sample, whatever the channel count.
    DSBUFFERDESC desc{DSBUFFERDESC_SIZE, flags, static_cast<DWORD>(samples.size() * 2), 0, &format, {}};
    IDirectSoundBuffer* first = nullptr;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &first, nullptr), DS_OK);
    if (first == nullptr) return nullptr;
    // CreateSoundBuffer hands out the older interface. The query adds a reference of its own, so
    // the first one is released at once and m_objects ends up owning the only one left.
    IDirectSoundBuffer8* buffer = nullptr;
    EXPECT_EQ(first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer)), S_OK);
    first->Release();
    Fill(buffer, samples);
    m_objects.push_back(buffer);
    return buffer;
  }
  // Also used to refill a restored buffer. The samples must cover the whole buffer, because the
  // locked size is compared with theirs. A failed ASSERT leaves only this function, not the test
  // that called it.
  static void Fill(IDirectSoundBuffer8* buffer, const std::vector<int16_t>& samples) {
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(n1, samples.size() * 2);
    auto* bytes = static_cast<BYTE*>(p1);
    for (size_t i = 0; i < samples.size(); ++i) {
      // PCM samples are stored low byte first: 16000 is 0x3E80 and becomes 0x80, 0x3E.
      bytes[2 * i] = static_cast<BYTE>(samples[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<BYTE>((samples[i] >> 8) & 0xFF);
    }
    ASSERT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
  }
  IDirectSound3DListener* Listener() {
    // A primary buffer is described with size 0 and no format. The listener is an interface of
    // that buffer, reached through DSBCAPS_CTRL3D.
    DSBUFFERDESC desc{
        DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D, 0, 0, nullptr, {}};
    IDirectSoundBuffer* primary = nullptr;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    IDirectSound3DListener* listener = nullptr;
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
    m_objects.push_back(primary);
    m_objects.push_back(listener);
    return listener;
  }

  IDirectSound8* m_ds = nullptr;
  // Holds one owned reference for each interface a test obtained. Whatever is pushed here is
  // released by TearDown, so the test must not release it as well.
  std::vector<IUnknown*> m_objects;
};

std::vector<int16_t> Constant(size_t count, int16_t value) {
  return std::vector<int16_t>(count, value);
}

// The amplitude is a fraction of full scale: 0.5 peaks at about 16384. The wave starts at phase 0,
// so a count that holds whole cycles joins up with its own start when looped.
std::vector<int16_t> Sine(size_t count, double hz, DWORD rate, double amplitude) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] = static_cast<int16_t>(
        std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / rate)));
  return s;
}

// Counts steps from below zero to zero or above on the left side, one for each cycle. A sample of
// exactly 0 counts as positive, so it can't be counted twice. A cycle that begins on the very
// first frame has no frame before it and is missed, which is why the callers allow a difference of
// 1.
int UpwardZeroCrossings(const std::vector<Frame>& frames, size_t from) {
  int count = 0;
  for (size_t i = from + 1; i < frames.size(); ++i)
    if (frames[i - 1].left < 0 && frames[i].left >= 0) ++count;
  return count;
}

TEST_F(DirectSoundMix, VolumeFollowsHundredthsOfADecibel) {
  // At -600 the gain is 10^-0.3 = 0.501187, so 16000 becomes about 8019. At -10000 the formula
  // would still give 0.00001, which is below one step of a 16-bit sample, so silence is expected.
  const struct {
    LONG volume;
    double gain;  // 10^(volume / 2000)
  } cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-10000, 0.0}};
  IDirectSoundBuffer8* buffer = Buffer(Constant(4410, 16000), 1, kRate, DSBCAPS_CTRLVOLUME);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const auto& c : cases) {
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    // The volume changes while the buffer keeps looping. Only the last of the 1000 frames is
    // compared, so the new gain has that long to settle.
    const std::vector<Frame> out = Pull(1000);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_NEAR(out.back().left, 16000 * c.gain, 16000 * c.gain * 0.01 + 1) << c.volume;
    EXPECT_EQ(out.back().left, out.back().right);
  }
  // Volume runs from -10000 to 0. These two values lie one step outside either end; there is no
  // amplification.
  EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundMix, PanAttenuatesTheOtherSide) {
  // A positive pan turns the left side down and a negative one the right, in hundredths of a
  // decibel, while the other side stays at full level. Pan 2000 is -20 dB on the left: 10000 * 0.1
  // = 1000.
  const struct {
    LONG pan;
    double left;
    double right;
  } cases[] = {{0, 1.0, 1.0}, {2000, 0.1, 1.0}, {-600, 1.0, 0.501187}, {-10000, 1.0, 0.0}};
  IDirectSoundBuffer8* buffer = Buffer(Constant(4410, 10000), 1, kRate, DSBCAPS_CTRLPAN);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  for (const auto& c : cases) {
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    const Frame last = Pull(100).back();
    // The tolerance is 1 percent of the expected level plus one step for rounding.
    EXPECT_NEAR(last.left, 10000 * c.left, 1 + 100 * c.left) << c.pan;
    EXPECT_NEAR(last.right, 10000 * c.right, 1 + 100 * c.right) << c.pan;
  }
  // A buffer without pan control refuses it.
  IDirectSoundBuffer8* plain = Buffer(Constant(16, 0), 1, kRate, DSBCAPS_CTRLVOLUME);
  EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundMix, RateAndFrequencySetThePitch) {
  // 1000 Hz stored at 22050 Hz; one second of output has 1000 cycles, and
  // 2000 once the buffer is played at 44100 Hz.
  IDirectSoundBuffer8* buffer = Buffer(Sine(22050, 1000.0, 22050, 0.5), 1, 22050, DSBCAPS_CTRLFREQUENCY);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_NEAR(UpwardZeroCrossings(Pull(kRate), 0), 1000, 1);
  // The new frequency applies to the playing buffer. At 44100 Hz it is read through twice in one
  // second of output.
  ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
  DWORD frequency = 0;
  ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 44100u);
  EXPECT_NEAR(UpwardZeroCrossings(Pull(kRate), 0), 2000, 1);
  // The constant stands for the rate in the buffer's format, and GetFrequency has to report that
  // real rate, not the constant.
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(buffer->GetFrequency(&frequency), DS_OK);
  EXPECT_EQ(frequency, 22050u);
  // The lowest frequency DirectSound accepts is 100 Hz.
  EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundMix, LoopSeamHasNoClick) {
  // Whole cycles in the buffer: the loop must continue the wave. The largest
  // step between output samples may not exceed the wave's own (2 pi f A / rate).
  for (DWORD rate : {44100u, 22050u, 32000u}) {
    // The pitch scales with the rate, so the 4000 samples are 40 whole cycles at each rate and the
    // last sample leads into the first.
    const double hz = rate / 100.0;  // 100 samples a cycle, 40 cycles
    IDirectSoundBuffer8* buffer = Buffer(Sine(4000, hz, rate, 0.5), 1, rate, 0);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Half a second passes the seam at least twice: 4000 samples last 4000 output frames at 44100
    // Hz, 5512.5 at 32000 Hz and 8000 at 22050 Hz.
    const std::vector<Frame> out = Pull(kRate / 2);
    // Steepest step of the wave after conversion to the output rate. At 44100 Hz it is 2 pi * 441
    // * 16383.5 / 44100, about 1029, so a step above 1052 fails as a click.
    const double slope = 2 * std::numbers::pi * hz * 0.5 * 32767.0 / kRate;
    int largest = 0;
    for (size_t i = 1; i < out.size(); ++i)
      largest = std::max(largest, std::abs(out[i].left - out[i - 1].left));
    EXPECT_LE(largest, slope * 1.02 + 2) << rate;
    // Without a lower bound, silence would pass the check above.
    EXPECT_GE(largest, slope * 0.9) << rate;
    // Buffers live until TearDown, so one left looping would be mixed into the next rate's output.
    buffer->Stop();
  }
}

TEST_F(DirectSoundMix, SoundsAreSummedAndClipped) {
  // The second and third rows reach 48000 and -48000, which must stop at the 16-bit limits instead
  // of wrapping round to the other sign.
  const struct {
    int16_t a;
    int16_t b;
    int sum;
  } cases[] = {{8000, 4000, 12000}, {24000, 24000, 32767}, {-24000, -24000, -32768}, {20000, -5000, 15000}};
  for (const auto& c : cases) {
    IDirectSoundBuffer8* first = Buffer(Constant(441, c.a), 1, kRate, 0);
    // One sound is mono and the other stereo. The mono one reaches both sides at full level, so
    // left and right must show the same sum.
    IDirectSoundBuffer8* second = Buffer(Constant(441, c.b), 2, kRate, 0);
    first->Play(0, 0, DSBPLAY_LOOPING);
    second->Play(0, 0, DSBPLAY_LOOPING);
    const Frame last = Pull(300).back();
    EXPECT_EQ(last.left, c.sum);
    EXPECT_EQ(last.right, c.sum);
    first->Stop();
    second->Stop();
  }
}

TEST_F(DirectSoundMix, StoppedAndFinishedBuffersAreSilent) {
  IDirectSoundBuffer8* buffer = Buffer(Constant(441, 12000), 1, kRate, 0);
  EXPECT_EQ(Pull(100).back().left, 0);  // never played
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  // 441 samples at the mix rate fill frames 0 to 440, and pulling 500 runs past the end.
  const std::vector<Frame> out = Pull(500);
  EXPECT_EQ(out[440].left, 12000);
  EXPECT_EQ(out[441].left, 0);  // exactly the buffer's length, then silence
  DWORD status = 99;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  // Running out clears the playing bit without a call to Stop. The starting value 99 shows that
  // GetStatus really wrote the 0.
  EXPECT_EQ(status, 0u);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(Pull(100).back().left, 0);
}

TEST_F(DirectSoundMix, ThreeDimensionalSourceGains) {
  // Listener at the origin facing +z; minimum distance 1, maximum 100,
  // roll-off 1: gain min / (min + (d - min)), d clamped to the maximum; the
  // far side of a source straight left or right is silent.
  IDirectSound3DListener* listener = Listener();
  // Deferred settings take effect only at the commit, so the roll-off is in force before the first
  // frames are pulled.
  ASSERT_EQ(listener->SetRolloffFactor(1.0f, DS3D_DEFERRED), DS_OK);
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  IDirectSoundBuffer8* buffer = Buffer(Constant(441, 20000), 1, kRate, DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME);
  IDirectSound3DBuffer* b3d = nullptr;
  ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3d)), S_OK);
  m_objects.push_back(b3d);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // At 5 away the gain is 1 / (1 + 4) = 0.2, so 20000 becomes 4000. At 500 away the distance
  // counts as 100, which gives 0.01 and 200. Inside the minimum distance the gain stays at 1. A
  // source ahead or behind reaches both sides with the full gain.
  const struct {
    const char* where;
    D3DVECTOR position;
    double left;
    double right;
  } cases[] = {
      {"left, 5 away", {-5, 0, 0}, 0.2, 0.0},
      {"right, 4 away", {4, 0, 0}, 0.0, 0.25},
      {"ahead, inside the minimum", {0, 0, 0.5f}, 1.0, 1.0},
      {"ahead, 10 away", {0, 0, 10}, 0.1, 0.1},
      {"beyond the maximum", {0, 0, 500}, 0.01, 0.01},
      {"behind, 2 away", {0, 0, -2}, 0.5, 0.5},
  };
  for (const auto& c : cases) {
    // Both cone angles are 360 degrees, so the source sounds the same in every direction and only
    // its position decides the gains.
    DS3DBUFFER params{sizeof(DS3DBUFFER), c.position, {},   360,    360,
                      {0, 0, 1},          0,          1.0f, 100.0f, DS3DMODE_NORMAL};
    ASSERT_EQ(b3d->SetAllParameters(&params, DS3D_IMMEDIATE), DS_OK);
    const Frame last = Pull(200).back();
    EXPECT_NEAR(last.left, 20000 * c.left, 2) << c.where;
    EXPECT_NEAR(last.right, 20000 * c.right, 2) << c.where;
  }
  // Turning the listener to face -x puts a source at -x straight ahead.
  ASSERT_EQ(listener->SetOrientation(-1, 0, 0, 0, 1, 0, DS3D_IMMEDIATE), DS_OK);
  // The source is 4 away, so the gain is 1/4 and 20000 becomes 5000. Both sides are equal because
  // it is now ahead; for the first orientation it would have been on the left with the right side
  // silent.
  ASSERT_EQ(b3d->SetPosition(-4, 0, 0, DS3D_IMMEDIATE), DS_OK);
  Frame last = Pull(200).back();
  EXPECT_NEAR(last.left, 5000, 2);
  EXPECT_NEAR(last.right, 5000, 2);
  // A deferred move waits for the commit.
  ASSERT_EQ(b3d->SetPosition(0, 0, 0, DS3D_DEFERRED), DS_OK);
  // The pending position is the listener's own, inside the minimum distance, so it would give
  // 20000. The output stays at 5000 until the listener's commit, which also applies the deferred
  // settings of buffers.
  EXPECT_NEAR(Pull(200).back().left, 5000, 2);
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  EXPECT_NEAR(Pull(200).back().left, 20000, 2);
  // Processing switched off: the buffer plays as a plain one.
  ASSERT_EQ(b3d->SetPosition(50, 0, 0, DS3D_IMMEDIATE), DS_OK);
  // With 3D still on, a source 50 to the right would give 400 on the right and nothing on the
  // left. Switched off, the samples come through exactly.
  ASSERT_EQ(b3d->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE), DS_OK);
  last = Pull(200).back();
  EXPECT_EQ(last.left, 20000);
  EXPECT_EQ(last.right, 20000);
}

TEST_F(DirectSoundMix, ThreeDimensionalBuffersAreMono) {
  WAVEFORMATEX format = Pcm(2, kRate, 16);
  // 400 bytes are 100 whole stereo frames, so the size is valid and the second channel together
  // with DSBCAPS_CTRL3D is what gets refused.
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, DSBCAPS_CTRL3D, 400, 0, &format, {}};
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(m_ds->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(DirectSoundMix, LostBufferIsSilentUntilRefilled) {
  IDirectSoundBuffer8* buffer = Buffer(Constant(441, 9000), 1, kRate, 0);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Pull(10).back().left, 9000);
  layer::LoseSoundBuffers();
  DWORD status = 0;
  ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
  // Equality, not a bit test: the loss also ends playing and looping, so Play has to be called
  // again after Restore.
  EXPECT_EQ(status, DWORD(DSBSTATUS_BUFFERLOST));
  EXPECT_EQ(Pull(10).back().left, 0);
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
  void* p = nullptr;
  DWORD n = 0;
  // Lock and Play both refuse a lost buffer, so the order is Restore first, then Lock to write the
  // samples again.
  EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_BUFFERLOST);
  ASSERT_EQ(buffer->Restore(), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(Pull(10).back().left, 0);  // restored, but the samples are gone
  // The buffer is already looping, so the new samples are heard without another Play.
  Fill(buffer, Constant(441, 7000));
  EXPECT_EQ(Pull(10).back().left, 7000);
}

TEST_F(DirectSoundMix, LockCountsAreCheckedAtTheEdge) {
  IDirectSoundBuffer8* buffer = Buffer(Constant(100, 0), 1, kRate, 0);  // 200 bytes
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  // A range that wraps comes back in two parts.
  ASSERT_EQ(buffer->Lock(150, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
  // Bytes 150 to 199 come first and the other 50 start again at byte 0. The second pointer is
  // therefore the start of the buffer, 150 bytes before the first.
  EXPECT_EQ(n1, 50u);
  EXPECT_EQ(n2, 50u);
  EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(p2), 150);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  ASSERT_EQ(buffer->Lock(0, 200, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(n1, 200u);
  // A count larger than the locked range is refused and leaves the lock in place, so the next
  // Unlock with 200 still succeeds.
  EXPECT_EQ(buffer->Unlock(p1, 201, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Unlock(p1, 200, nullptr, 0), DS_OK);
  EXPECT_EQ(buffer->Lock(0, 201, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  // Offsets run from 0 to 199, so the size itself is out of range even for a single byte.
  EXPECT_EQ(buffer->Lock(200, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->SetCurrentPosition(200), DSERR_INVALIDPARAM);
  // Byte 198 is where the last whole 16-bit sample starts.
  EXPECT_EQ(buffer->SetCurrentPosition(198), DS_OK);
}

TEST_F(DirectSoundMix, EightBitAndStereoSources) {
  // 8-bit: 0x80 is silence, 0xC0 is half scale; stereo keeps its sides apart.
  WAVEFORMATEX format = Pcm(2, kRate, 8);
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, 0, 200, 0, &format, {}};
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(m_ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  m_objects.push_back(buffer);
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(buffer->Lock(0, 200, &p, &n, nullptr, nullptr, 0), DS_OK);
  // Bytes alternate left and right, so even offsets hold the half-scale value and odd ones
  // silence.
  for (DWORD i = 0; i < n; i += 2) {
    static_cast<BYTE*>(p)[i] = 0xC0;
    static_cast<BYTE*>(p)[i + 1] = 0x80;
  }
  ASSERT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const Frame last = Pull(50).back();
  // An 8-bit sample is widened around its midpoint: (0xC0 - 0x80) * 256 = 16384.
  EXPECT_EQ(last.left, 16384);
  EXPECT_EQ(last.right, 0);
}

TEST_F(DirectSoundMix, EchoRepeatsAfterHalfASecondAndOthersPassThrough) {
  // A click in a long loop: half of it stays dry, the echo brings the other
  // half back 500 ms later and the feedback half of that 500 ms after.
  std::vector<int16_t> click(30000, 0);
  click[0] = 20000;
  // The loop is longer than the 22050-frame delay. The click plays again at frame 30000, which is
  // not checked, and the echo of that one would come at 52050, after the 44110 frames pulled.
  IDirectSoundBuffer8* echo = Buffer(click, 1, kRate, DSBCAPS_CTRLFX);
  DSEFFECTDESC effect{DSEFFECTDESC_SIZE, 0, GUID_DSFX_STANDARD_ECHO, 0, 0};
  DWORD result = 99;
  ASSERT_EQ(echo->SetFX(1, &effect, &result), DS_OK);
  EXPECT_EQ(result, DWORD(DSFXR_LOCSOFTWARE));
  IUnknown* object = nullptr;
  ASSERT_EQ(echo->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 0, IID_IDirectSoundFXEcho8,
                                  reinterpret_cast<void**>(&object)),
            S_OK);
  // The effect object keeps a count of its own: releasing the one reference handed out must bring
  // it to 0.
  EXPECT_EQ(object->Release(), 0u);
  // Index 1 asks for a second echo in the chain, and only one was set.
  EXPECT_EQ(echo->GetObjectInPath(GUID_DSFX_STANDARD_ECHO, 1, IID_IDirectSoundFXEcho8,
                                  reinterpret_cast<void**>(&object)),
            DSERR_OBJECTNOTFOUND);
  ASSERT_EQ(echo->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  const std::vector<Frame> out = Pull(kRate + 10);
  // Dry half: 20000 * 0.5 = 10000. The first echo has the same level, and the next is half of that
  // again, 5000.
  EXPECT_EQ(out[0].left, 10000);
  EXPECT_EQ(out[1].left, 0);
  EXPECT_EQ(out[kRate / 2].left, 10000);
  EXPECT_EQ(out[kRate / 2 + 1].left, 0);
  EXPECT_EQ(out[kRate].left, 5000);
  echo->Stop();

  IDirectSoundBuffer8* chorus = Buffer(Constant(441, 6000), 1, kRate, DSBCAPS_CTRLFX);
  effect.guidDSFXClass = GUID_DSFX_STANDARD_CHORUS;
  ASSERT_EQ(chorus->SetFX(1, &effect, nullptr), DS_OK);
  ASSERT_EQ(chorus->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // The chorus is accepted by SetFX but leaves the level at 6000. The buffer is still looping
  // after this, which is what makes the next SetFX fail.
  EXPECT_EQ(Pull(100).back().left, 6000);
  // Effects need the control flag and a stopped buffer.
  EXPECT_EQ(chorus->SetFX(1, &effect, nullptr), DSERR_INVALIDCALL);
  IDirectSoundBuffer8* plain = Buffer(Constant(16, 0), 1, kRate, 0);
  EXPECT_EQ(plain->SetFX(1, &effect, nullptr), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundMix, ReverbLeavesATailAfterTheSound) {
  // 100 ms of sound in a long silent loop: with the reverb the silence after
  // it is no longer silent; without it, it is.
  std::vector<int16_t> burst(44100, 0);
  // A square wave with a period of 50 samples, 25 up and 25 down, for the first 4410 samples.
  for (size_t i = 0; i < 4410; ++i) burst[i] = static_cast<int16_t>(i % 50 < 25 ? 8000 : -8000);
  const GUID reverbs[] = {GUID_DSFX_WAVES_REVERB, GUID_DSFX_STANDARD_I3DL2REVERB};
  for (const GUID& reverb : reverbs) {
    IDirectSoundBuffer8* dry = Buffer(burst, 1, kRate, DSBCAPS_CTRLFX);
    IDirectSoundBuffer8* wet = Buffer(burst, 1, kRate, DSBCAPS_CTRLFX);
    DSEFFECTDESC effect{DSEFFECTDESC_SIZE, 0, reverb, 0, 0};
    ASSERT_EQ(wet->SetFX(1, &effect, nullptr), DS_OK);
    for (IDirectSoundBuffer8* buffer : {dry, wet}) {
      ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
      const std::vector<Frame> out = Pull(8820);
      double tail = 0;
      // The burst ends at frame 4410. Measuring starts at 6615, 50 ms later, and covers 2205
      // frames; the wet buffer must average more than 50 a frame, the dry one exactly 0.
      for (size_t i = 6615; i < out.size(); ++i) tail += std::abs(out[i].left);  // 150 to 200 ms
      if (buffer == dry) {
        EXPECT_EQ(tail, 0.0);
      } else {
        EXPECT_GT(tail / 2205, 50.0);
      }
      // All buffers share one mix, so each is stopped before the next is measured. The dry run of
      // the second reverb expects exactly 0, so the stopped wet buffer may not ring on either.
      buffer->Stop();
    }
  }
}

struct Enumerated {
  std::vector<std::string> names;
  std::vector<bool> hasGuid;
};

// Enumeration callback: the context is the Enumerated to fill. Returning TRUE asks for the next
// device, while FALSE would end the enumeration early.
BOOL Collect(LPGUID guid, LPCSTR description, LPCSTR, LPVOID context) {
  auto* e = static_cast<Enumerated*>(context);
  e->names.push_back(description);
  e->hasGuid.push_back(guid != nullptr);
  return TRUE;
}

TEST(DirectSoundDevices, EnumerationFollowsTheHostsDevices) {
  layer::headless::SetAudioDevices({});
  Enumerated none;
  ASSERT_EQ(DirectSoundEnumerateA(Collect, &none), DS_OK);
  // The primary entry is listed even with no device present, so finding it does not mean that
  // creation will succeed.
  EXPECT_EQ(none.names, std::vector<std::string>{"Primary Sound Driver"});
  IDirectSound8* ds = nullptr;
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(ds, nullptr);

  layer::headless::SetAudioDevices({"Speakers", "Headphones"});
  Enumerated two;
  ASSERT_EQ(DirectSoundEnumerateA(Collect, &two), DS_OK);
  EXPECT_EQ(two.names, (std::vector<std::string>{"Primary Sound Driver", "Speakers", "Headphones"}));
  // The primary entry has no GUID, while each real device carries one.
  EXPECT_EQ(two.hasGuid, (std::vector<bool>{false, true, true}));
  // A GUID that matches no device fails and does not fall back to the default one.
  GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectSoundCreate8(&unknown, &ds, nullptr), DSERR_NODRIVER);
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  EXPECT_TRUE(layer::headless::AudioOpen());
  EXPECT_EQ(ds->Release(), 0u);
  EXPECT_FALSE(layer::headless::AudioOpen());
  // The device list outlives this test, so it is left with one output.
  layer::headless::SetAudioDevices({"Headless Output"});
}

}  // namespace
