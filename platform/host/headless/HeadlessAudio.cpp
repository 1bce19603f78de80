/*
 * Stands in for a sound device by keeping a list of device names and an open flag, both under one
 * mutex. The host operations open and close the output, while a test replaces the list and pulls
 * samples. Nothing is mixed in the background.
 */
#include "HeadlessAudio.h"

#include <layer/headless.h>
#include <layer/sound.h>

#include <mutex>

namespace layer {
namespace {

struct AudioState {
  std::mutex lock;
  std::vector<std::string> devices{"Headless Output"};
  bool open = false;
} g_audio;

}  // namespace

namespace headless_audio {

std::vector<std::string> AudioDevices() {
  std::lock_guard guard(g_audio.lock);
  return g_audio.devices;
}

bool OpenAudio(int device) {
  std::lock_guard guard(g_audio.lock);
  if (g_audio.devices.empty() || device >= static_cast<int>(g_audio.devices.size())) return false;
  g_audio.open = true;
  return true;
}

void CloseAudio() {
  std::lock_guard guard(g_audio.lock);
  g_audio.open = false;
}

}  // namespace headless_audio

namespace headless {

void SetAudioDevices(std::vector<std::string> names) {
  std::lock_guard guard(g_audio.lock);
  g_audio.devices = std::move(names);
}

bool AudioOpen() {
  std::lock_guard guard(g_audio.lock);
  return g_audio.open;
}

std::vector<int16_t> PullAudio(int frames) {
  // AudioOpen releases the lock before returning, so MixAudio runs without it. A closed output or
  // a frame count of zero or less gives an empty vector.
  if (!AudioOpen() || frames <= 0) return {};
  std::vector<int16_t> out(static_cast<size_t>(frames) * kMixChannels);
  MixAudio(out.data(), frames);
  return out;
}

}  // namespace headless
}  // namespace layer
