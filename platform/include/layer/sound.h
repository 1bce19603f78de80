// The layer's audio mixer as tests and the movie player see it. Every
// DirectSound buffer and every music or movie graph sounds through it; the
// host pulls its output (the sdl host from its audio thread; on the headless
// host a test pulls it with layer::headless::PullAudio).
#pragma once

#include <cstdint>

namespace layer {

// The mixer's output: 44100 frames a second, two channels, 16 bits.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// Marks every existing DirectSound buffer lost: it stops, its samples are
// gone, Play and Lock answer DSERR_BUFFERLOST until Restore.
void LoseSoundBuffers();

// One source of sound in the mixer: it adds its frames (stereo, float, full
// scale 1.0, at kMixRate) to out. Runs on the mixing thread with the mixer
// locked; the owner changes its state only under MixerLock.
class MixerSource {
 public:
  virtual ~MixerSource() = default;
  virtual void Mix(float* out, int frames) = 0;
};

// Joins or leaves the mix; a source removed is never called again.
void AddMixerSource(MixerSource* source);
void RemoveMixerSource(MixerSource* source);

// The lock the mixing thread holds while it mixes.
class MixerLock {
 public:
  MixerLock();
  ~MixerLock();
  MixerLock(const MixerLock&) = delete;
  MixerLock& operator=(const MixerLock&) = delete;
};

// Keeps the host's audio output open while anyone uses it (the first user
// picks the device: an index of the host's list, or -1 for the default);
// false when the host has no output device.
bool AcquireAudioOutput(int device = -1);
void ReleaseAudioOutput();

// Mixes frames of every source into interleaved 16-bit stereo (what the
// host's device callback calls).
void MixAudio(int16_t* out, int frames);

}  // namespace layer
