// The one mixer: sums every source in float and clips once to 16 bits.
#include <layer/host.h>
#include <layer/sound.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace layer {
namespace {

struct MixerState {
  // Recursive: an owner that holds MixerLock may still add or remove sources.
  std::recursive_mutex lock;
  std::vector<MixerSource*> sources;
  std::vector<float> sum;
  // Separate from lock, so opening or closing the device, which happens under this mutex, neither
  // holds up a mixing pass nor waits for one.
  std::mutex outputLock;
  int users = 0;
};

MixerState& State() {
  static MixerState state;
  return state;
}

// Clamps before rounding: 1.0 scales to 32768, one past the range of int16_t, and comes out as
// 32767, while -1.0 reaches -32768 exactly.
int16_t ToPcm16(float sample) {
  const float scaled = std::clamp(sample * 32768.0f, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrintf(scaled));
}

}  // namespace

void AddMixerSource(MixerSource* source) {
  std::lock_guard guard(State().lock);
  State().sources.push_back(source);
}

void RemoveMixerSource(MixerSource* source) {
  std::lock_guard guard(State().lock);
  auto& sources = State().sources;
  // Drops each entry equal to the pointer; a source that is not in the list changes nothing.
  sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

MixerLock::MixerLock() {
  State().lock.lock();
}

MixerLock::~MixerLock() {
  State().lock.unlock();
}

bool AcquireAudioOutput(int device) {
  MixerState& state = State();
  std::lock_guard guard(state.outputLock);
  // The first user opens the device, and only its device number counts. A failed open leaves users
  // at zero, so the next caller tries again.
  if (state.users == 0 && !CurrentHost().OpenAudio(device)) return false;
  ++state.users;
  return true;
}

void ReleaseAudioOutput() {
  MixerState& state = State();
  std::lock_guard guard(state.outputLock);
  if (state.users > 0 && --state.users == 0) CurrentHost().CloseAudio();
}

void MixAudio(int16_t* out, int frames) {
  MixerState& state = State();
  std::lock_guard guard(state.lock);
  const size_t samples = static_cast<size_t>(frames) * kMixChannels;
  state.sum.assign(samples, 0.0f);
  for (MixerSource* source : state.sources) source->Mix(state.sum.data(), frames);
  for (size_t i = 0; i < samples; ++i) out[i] = ToPcm16(state.sum[i]);
}

}  // namespace layer
