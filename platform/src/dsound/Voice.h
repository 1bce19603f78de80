// One secondary buffer as the mixer sees it: the bytes that Lock hands out,
// a float copy made at Unlock that the mixer reads, and the play state.
// Every member is guarded by the mixer's lock.
#pragma once

#include "Effects.h"

#include <dsound.h>
#include <layer/sound.h>

#include <memory>
#include <vector>

namespace layer::dsound {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// The listener of the device, as committed.
struct ListenerState {
  Vector3 position;
  Vector3 front{0.0f, 0.0f, 1.0f};
  Vector3 top{0.0f, 1.0f, 0.0f};
  float distanceFactor = DS3D_DEFAULTDISTANCEFACTOR;
  float rolloffFactor = DS3D_DEFAULTROLLOFFFACTOR;
};

// Left and right gains of a source.
struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// Amplitude of an attenuation in hundredths of a decibel.
float GainOfHundredthsDb(LONG value);
// Gains of a 3D source: distance attenuation and left/right from its
// direction in the listener's frame.
StereoGain Gain3D(const DS3DBUFFER& source, const ListenerState& listener);

class Voice : public MixerSource {
 public:
  Voice(const WAVEFORMATEX& format, DWORD bytes, DWORD flags, std::shared_ptr<const ListenerState> listener);
  ~Voice() override;

  void Mix(float* out, int frames) override;

  DWORD Flags() const { return m_flags; }
  const WAVEFORMATEX& Format() const { return m_format; }
  DWORD Size() const { return static_cast<DWORD>(m_bytes.size()); }
  BYTE* Bytes() { return m_bytes.data(); }
  // Brings the float copy up to date with bytes changed in [offset, offset+count).
  void Refresh(DWORD offset, DWORD count);

  bool m_playing = false;
  bool m_looping = false;
  bool m_lost = false;
  double m_position = 0.0;  // in frames
  LONG m_volume = DSBVOLUME_MAX;
  LONG m_pan = DSBPAN_CENTER;
  DWORD m_frequency = DSBFREQUENCY_ORIGINAL;
  DS3DBUFFER m_3d;
  DS3DBUFFER m_3dDeferred;
  bool m_has3dDeferred = false;
  std::vector<std::shared_ptr<Effect>> m_effects;

  // Forgets the samples: a lost buffer comes back silent.
  void Lose();

 private:
  StereoGain Gains() const;

  WAVEFORMATEX m_format;
  DWORD m_flags;
  std::vector<BYTE> m_bytes;
  std::vector<float> m_samples;
  std::vector<float> m_scratch;
  std::shared_ptr<const ListenerState> m_listener;
};

// Every voice alive, for buffer loss and deferred 3D settings.
std::vector<Voice*>& AllVoices();

}  // namespace layer::dsound
