#include "SdlAudio.h"

#include <layer/host.h>
#include <layer/sound.h>

#include <SDL.h>

#include <dlfcn.h>

#include <utility>

namespace layer {
namespace {

// Frames a device callback asks for: about 23 ms at 44100 Hz.
constexpr Uint16 kCallbackFrames = 1024;

SDL_AudioDeviceID g_device = 0;

void Pull(void*, Uint8* stream, int bytes) {
  MixAudio(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own errors (no card, no configuration) to the terminal;
// the program says in its own words that it has no sound. The library stays
// loaded, so that SDL's later load of it finds the handler in place.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(IgnoreAlsaError);
}

// Tried once: without a device every later question has the same answer.
bool InitAudio() {
  static bool failed = false;
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
  if (failed) return false;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  Log("no sound output (%s): the client runs without sound", SDL_GetError());
  failed = true;
  return false;
}

}  // namespace

namespace sdl_audio {

std::vector<std::string> AudioDevices() {
  std::vector<std::string> names;
  if (!InitAudio()) return names;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    names.emplace_back(name ? name : "");
  }
  return names;
}

bool OpenAudio(int device) {
  if (g_device != 0) return true;
  if (!InitAudio()) return false;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = kCallbackFrames;
  want.callback = Pull;
  SDL_AudioSpec have{};
  const char* name = device >= 0 ? SDL_GetAudioDeviceName(device, 0) : nullptr;
  g_device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (g_device == 0) {
    // Said once: later opens ask again and fail alike.
    static bool said = false;
    if (!std::exchange(said, true)) Log("no sound output (%s): the client runs without sound", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudio() {
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
}

}  // namespace sdl_audio
}  // namespace layer
