/*
 * Plays one buffer into the mix and keeps its samples in two forms. Bytes reach the float copy
 * through Refresh, and Mix reads only that copy: it resamples into a scratch buffer, runs the
 * effects on it in order, then adds the result to the shared sum with the levels from Gains, which
 * combine volume with either 3D placement or pan. A voice joins the mixer's sources in its
 * constructor and leaves them in its destructor, both under MixerLock.
 */
#include "Voice.h"

#include "Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace layer::dsound {
namespace {

// The result is b minus a, so the listener goes first to get the vector from listener to source.
Vector3 Sub(const Vector3& a, const D3DVECTOR& b) {
  return {b.x - a.x, b.y - a.y, b.z - a.z};
}
float Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vector3& v) {
  return std::sqrt(Dot(v, v));
}

// 8-bit PCM is unsigned with silence at 128, so 0 gives -1 and 255 about 0.99; 16-bit PCM is
// signed, low byte first.
float PcmSample(const BYTE* p, int bits) {
  if (bits == 8) return (static_cast<int>(p[0]) - 128) / 128.0f;
  return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
}

}  // namespace

std::vector<Voice*>& AllVoices() {
  static std::vector<Voice*> voices;
  return voices;
}

float GainOfHundredthsDb(LONG value) {
  // The lowest setting means full silence, where the formula would leave 0.00001. Above it, -2000
  // gives 0.1 and 0 gives 1.
  if (value <= DSBVOLUME_MIN) return 0.0f;
  return static_cast<float>(std::pow(10.0, value / 2000.0));
}

StereoGain Gain3D(const DS3DBUFFER& source, const ListenerState& listener) {
  const bool relative = source.dwMode == DS3DMODE_HEADRELATIVE;
  const Vector3 rel = relative ? Vector3{source.vPosition.x, source.vPosition.y, source.vPosition.z}
                               : Sub(listener.position, source.vPosition);
  const float distance = Length(rel);
  const float nearest = std::max(source.flMinDistance, 1e-6f);
  // The upper bound is raised to nearest because std::clamp needs ordered bounds, and the two
  // distances are set separately.
  const float clamped = std::clamp(distance, nearest, std::max(source.flMaxDistance, nearest));
  // With minimum distance 1 and roll-off 1, a source 4 away gets 1/4; within the minimum distance
  // the result stays 1.
  const float attenuation = nearest / (nearest + listener.rolloffFactor * (clamped - nearest));
  Vector3 right = relative ? Vector3{1.0f, 0.0f, 0.0f} : Cross(listener.top, listener.front);
  const float rightLength = Length(right);
  const float side =
      distance > 0.0f && rightLength > 0.0f ? Dot(rel, right) / (distance * rightLength) : 0.0f;
  // Constant power, scaled so that a source straight ahead keeps full level.
  const double angle = (std::clamp(side, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
  // A side of 0.5 gives an angle of 3/8 pi: left falls to 0.54 while right is capped at 1.
  const float left = static_cast<float>(std::min(1.0, std::numbers::sqrt2 * std::cos(angle)));
  const float rightGain = static_cast<float>(std::min(1.0, std::numbers::sqrt2 * std::sin(angle)));
  return {attenuation * std::max(left, 0.0f), attenuation * std::max(rightGain, 0.0f)};
}

Voice::Voice(const WAVEFORMATEX& format, DWORD bytes, DWORD flags,
             std::shared_ptr<const ListenerState> listener)
    : m_format(format),
      m_flags(flags),
      m_bytes(bytes, format.wBitsPerSample == 8 ? 0x80 : 0),
      m_samples(static_cast<size_t>(bytes / format.nBlockAlign) * format.nChannels, 0.0f),
      m_listener(std::move(listener)) {
  m_3d = DS3DBUFFER{sizeof(DS3DBUFFER),
                    {},
                    {},
                    DS3D_DEFAULTCONEANGLE,
                    DS3D_DEFAULTCONEANGLE,
                    {0, 0, 1},
                    0,
                    DS3D_DEFAULTMINDISTANCE,
                    DS3D_DEFAULTMAXDISTANCE,
                    DS3DMODE_NORMAL};
  m_3dDeferred = m_3d;
  // Registration comes last: from then on the mixer may call Mix, which needs the other members
  // set.
  MixerLock lock;
  AllVoices().push_back(this);
  AddMixerSource(this);
}

Voice::~Voice() {
  MixerLock lock;
  RemoveMixerSource(this);
  auto& voices = AllVoices();
  voices.erase(std::remove(voices.begin(), voices.end(), this), voices.end());
}

void Voice::Refresh(DWORD offset, DWORD count) {
  const DWORD align = m_format.nBlockAlign;
  const DWORD first = offset / align;
  // Rounds outward to whole frames: with 4-byte frames, 3 bytes at offset 6 refresh frames 1 and
  // 2.
  const DWORD end = std::min<DWORD>((offset + count + align - 1) / align, Size() / align);
  const int bytesPerSample = m_format.wBitsPerSample / 8;
  for (DWORD frame = first; frame < end; ++frame)
    for (int c = 0; c < m_format.nChannels; ++c)
      m_samples[frame * m_format.nChannels + c] =
          PcmSample(&m_bytes[frame * align + c * bytesPerSample], m_format.wBitsPerSample);
}

void Voice::Lose() {
  m_lost = true;
  m_playing = false;
  std::fill(m_bytes.begin(), m_bytes.end(), m_format.wBitsPerSample == 8 ? 0x80 : 0);
  std::fill(m_samples.begin(), m_samples.end(), 0.0f);
}

StereoGain Voice::Gains() const {
  const float level = GainOfHundredthsDb(m_volume);
  StereoGain gain;
  if ((m_flags & DSBCAPS_CTRL3D) != 0 && m_3d.dwMode != DS3DMODE_DISABLE) {
    gain = Gain3D(m_3d, *m_listener);
  } else if (m_pan > 0) {
    // Pan only lowers the far side: 2000 puts left at 0.1 and keeps right at 1.
    gain.left = GainOfHundredthsDb(-m_pan);
  } else if (m_pan < 0) {
    gain.right = GainOfHundredthsDb(m_pan);
  }
  return {gain.left * level, gain.right * level};
}

void Voice::Mix(float* out, int frames) {
  if (!m_playing || m_lost || m_samples.empty()) return;
  m_scratch.resize(static_cast<size_t>(frames) * 2);
  const double rate = m_frequency != DSBFREQUENCY_ORIGINAL ? m_frequency : m_format.nSamplesPerSec;
  const ResampleInput input{m_samples.data(), static_cast<int64_t>(m_samples.size() / m_format.nChannels),
                            m_format.nChannels, m_looping};
  const int made = Resample(input, &m_position, rate / kMixRate, m_scratch.data(), frames);
  // Too few frames means that a one-shot source has ended; the position stays at the end, where
  // Play finds it and starts over.
  if (made < frames) m_playing = false;
  for (const auto& effect : m_effects) effect->Process(m_scratch.data(), made);
  const StereoGain gain = Gains();
  for (int n = 0; n < made; ++n) {
    out[2 * n] += m_scratch[2 * n] * gain.left;
    out[2 * n + 1] += m_scratch[2 * n + 1] * gain.right;
  }
}

}  // namespace layer::dsound
