// The layer's mixer: 64 voices sounding at once for one second of output
// (44,100 frames, pulled in device-sized blocks). Half are 44.1 kHz stereo
// buffers played at another frequency (resampled), half are 44.1 kHz mono
// 3D buffers around the listener, also resampled. "fraction_of_a_second"
// is the share of one core that one second of output costs.
#include <dsound.h>
#include <layer/headless.h>
#include <layer/sound.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kVoices = 64;
// At 44,100 frames a second this makes 44 pulls, the last one of only 68 frames.
constexpr int kBlock = 1024;

// Makes a one-second looping buffer that is already playing; the caller owns the reference and
// must release it.
IDirectSoundBuffer* MakeVoice(IDirectSound8* ds, WORD channels, DWORD flags, int index) {
  const WORD align = static_cast<WORD>(channels * 2);
  WAVEFORMATEX format{WAVE_FORMAT_PCM, channels, 44100, 44100u * align, align, 16, 0};
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE, flags, 44100u * align, 0, &format, {}};
  IDirectSoundBuffer* buffer = nullptr;
  ds->CreateSoundBuffer(&desc, &buffer, nullptr);
  void* p = nullptr;
  DWORD n = 0;
  // DSBLOCK_ENTIREBUFFER makes the offset and size arguments irrelevant, and a lock from the start
  // never wraps, so the second region can be null.
  buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  auto* samples = static_cast<int16_t*>(p);
  // n counts bytes, so n / 2 is the number of 16-bit samples. The integer division i / channels
  // gives both samples of a stereo frame the same value. The tone is a whole number of hertz (200
  // for index 0, 830 for 63), so the loop closes without a jump.
  for (DWORD i = 0; i < n / 2; ++i)
    samples[i] = static_cast<int16_t>(
        2000 * std::sin(2 * std::numbers::pi * (200 + 10 * index) * (i / channels) / 44100.0));
  buffer->Unlock(p, n, nullptr, 0);
  // The + 1 keeps even voice 0 off 44100: it plays at 44137, voice 63 at 46468.
  buffer->SetFrequency(44100 + 37 * (index + 1));
  buffer->Play(0, 0, DSBPLAY_LOOPING);
  return buffer;
}

void BM_Mix64VoicesOneSecond(benchmark::State& state) {
  layer::headless::SetAudioDevices({"Headless Output"});
  IDirectSound8* ds = nullptr;
  DirectSoundCreate8(nullptr, &ds, nullptr);
  ds->SetCooperativeLevel(nullptr, DSSCL_EXCLUSIVE);
  DSBUFFERDESC primaryDesc{DSBUFFERDESC_SIZE, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr, {}};
  IDirectSoundBuffer* primary = nullptr;
  ds->CreateSoundBuffer(&primaryDesc, &primary, nullptr);
  std::vector<IUnknown*> objects{primary};
  for (int i = 0; i < kVoices; ++i) {
    // Odd voices are mono because DirectSound 3D buffers take one channel only.
    const bool is3D = i % 2 == 1;
    IDirectSoundBuffer* buffer =
        MakeVoice(ds, is3D ? 1 : 2, DSBCAPS_CTRLFREQUENCY | (is3D ? DSBCAPS_CTRL3D : 0), i);
    objects.push_back(buffer);
    if (!is3D) continue;
    IDirectSound3DBuffer* b3d = nullptr;
    buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3d));
    // Odd i alone gets here, so the 32 sources stand 11.25 degrees apart, starting at 5.625, on a
    // circle of radius 10.
    const double angle = 2 * std::numbers::pi * i / kVoices;
    b3d->SetPosition(static_cast<float>(10 * std::cos(angle)), 0, static_cast<float>(10 * std::sin(angle)),
                     DS3D_IMMEDIATE);
    // QueryInterface added its own reference, so this interface is released besides its buffer.
    objects.push_back(b3d);
  }
  std::vector<int16_t> out(kBlock * layer::kMixChannels);
  for (auto _ : state) {
    for (int done = 0; done < layer::kMixRate; done += kBlock) {
      layer::MixAudio(out.data(), std::min(kBlock, layer::kMixRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Inverting the rate gives seconds per iteration: 100 iterations in 0.5 s read as 0.005.
  state.counters["fraction_of_a_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (IUnknown* object : objects) object->Release();
  ds->Release();
}
BENCHMARK(BM_Mix64VoicesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
