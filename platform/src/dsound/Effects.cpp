/*
 * Makes the effect that a class GUID names and runs it in place on interleaved stereo floats.
 * MakeEffect chooses an echo, a reverb or a pass-through, and MakeEffectObject wraps the result in
 * a COM object that shares ownership of it. The echo and the reverb keep their delay lines between
 * Process calls, so one instance belongs to one sound and its blocks must arrive in order.
 */
#include "Effects.h"

#include "com/ComObject.h"

#include <layer/sound.h>

#include <array>
#include <cmath>

namespace layer::dsound {
namespace {

// Stands in for the effect classes listed in MakeEffect's table: creating one succeeds and the
// sound stays as it was.
class PassThrough : public Effect {
 public:
  PassThrough(const GUID& effectClass, const IID& iface) : Effect(effectClass, iface) {}
  void Process(float*, int) override {}
};

// A delay line per side with feedback: the defaults of the platform's echo
// (half wet, half feedback, 500 ms on both sides).
class Echo : public Effect {
 public:
  Echo() : Effect(GUID_DSFX_STANDARD_ECHO, IID_IDirectSoundFXEcho8) {
    for (auto& line : m_lines) line.assign(kDelayFrames, 0.0f);
  }
  void Process(float* stereo, int frames) override {
    for (int n = 0; n < frames; ++n) {
      for (int c = 0; c < 2; ++c) {
        // The slot is read before it is overwritten, so wet is exactly one line length old. A
        // single 1.0 comes out as 0.5 at once, 0.5 after 22050 frames and 0.25 after 44100.
        float& held = m_lines[c][m_at];
        const float dry = stereo[2 * n + c];
        const float wet = held;
        held = dry + kFeedback * wet;
        stereo[2 * n + c] = (1.0f - kWetDry) * dry + kWetDry * wet;
      }
      // Moves once per frame, after both sides, which keeps the two lines in step.
      m_at = (m_at + 1) % kDelayFrames;
    }
  }

 private:
  static constexpr int kDelayFrames = kMixRate / 2;
  static constexpr float kWetDry = 0.5f;
  static constexpr float kFeedback = 0.5f;
  std::array<std::vector<float>, 2> m_lines;
  int m_at = 0;
};

// A plain comb-and-all-pass reverb with a reverberation time of one second,
// the reverbs' default; used for both reverb classes.
class Reverb : public Effect {
 public:
  Reverb(const GUID& effectClass, const IID& iface) : Effect(effectClass, iface) {
    for (int c = 0; c < 2; ++c) {
      for (size_t i = 0; i < kCombs.size(); ++i) {
        // The right side's combs are 23 samples longer, so the two tails differ even for a mono
        // sound.
        const int length = kCombs[i] + c * kStereoSpread;
        m_comb[c][i].line.assign(length, 0.0f);
        // Chosen so repeated passes fall by 60 dB in kReverbSeconds: length 1557 gives 10^(-3 *
        // 1557 / 44100), about 0.78. Longer lines get a smaller gain, so all combs fade at the
        // same rate.
        m_comb[c][i].gain = static_cast<float>(std::pow(10.0, -3.0 * length / (kReverbSeconds * kMixRate)));
      }
      for (size_t i = 0; i < kAllPasses.size(); ++i) m_allPass[c][i].line.assign(kAllPasses[i], 0.0f);
    }
  }
  void Process(float* stereo, int frames) override {
    for (int n = 0; n < frames; ++n)
      for (int c = 0; c < 2; ++c) stereo[2 * n + c] += kWet * Tail(c, stereo[2 * n + c]);
  }

 private:
  struct Line {
    std::vector<float> line;
    float gain = 0.5f;
    size_t at = 0;
    // Returns what was stored one line length ago and feeds part of it back. The line must not be
    // empty, because its size is the divisor.
    float Step(float in) {
      const float out = line[at];
      line[at] = in + gain * out;
      at = (at + 1) % line.size();
      return out;
    }
  };
  // The combs all take the same input and are averaged, so their number does not change the level;
  // the all-passes then run one after another.
  float Tail(int c, float in) {
    float sum = 0.0f;
    for (Line& comb : m_comb[c]) sum += comb.Step(in);
    sum *= 1.0f / kCombs.size();
    for (Line& pass : m_allPass[c]) {
      const float delayed = pass.Step(sum);
      sum = delayed - pass.gain * sum;
    }
    return sum;
  }
  static constexpr std::array<int, 4> kCombs{1557, 1617, 1491, 1422};
  static constexpr std::array<int, 2> kAllPasses{225, 556};
  static constexpr int kStereoSpread = 23;
  static constexpr double kReverbSeconds = 1.0;
  static constexpr float kWet = 0.5f;
  std::array<std::array<Line, 4>, 2> m_comb;
  std::array<std::array<Line, 2>, 2> m_allPass;
};

// Holding the shared pointer keeps the effect alive for as long as the program holds the object.
class EffectObject : public ComObject<IUnknown> {
 public:
  explicit EffectObject(std::shared_ptr<Effect> effect) : m_effect(std::move(effect)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == m_effect->Interface()) return Give(static_cast<IUnknown*>(this), ppv);
    return E_NOINTERFACE;
  }

 private:
  std::shared_ptr<Effect> m_effect;
};

}  // namespace

std::unique_ptr<Effect> MakeEffect(const GUID& effectClass) {
  // The table stores references, so its entries must name constants that outlive it.
  static const struct {
    const GUID& effectClass;
    const IID& iface;
  } kPassing[] = {
      {GUID_DSFX_STANDARD_CHORUS, IID_IDirectSoundFXChorus8},
      {GUID_DSFX_STANDARD_COMPRESSOR, IID_IDirectSoundFXCompressor8},
      {GUID_DSFX_STANDARD_DISTORTION, IID_IDirectSoundFXDistortion8},
      {GUID_DSFX_STANDARD_FLANGER, IID_IDirectSoundFXFlanger8},
      {GUID_DSFX_STANDARD_GARGLE, IID_IDirectSoundFXGargle8},
      {GUID_DSFX_STANDARD_PARAMEQ, IID_IDirectSoundFXParamEq8},
  };
  if (effectClass == GUID_DSFX_STANDARD_ECHO) return std::make_unique<Echo>();
  if (effectClass == GUID_DSFX_WAVES_REVERB)
    return std::make_unique<Reverb>(GUID_DSFX_WAVES_REVERB, IID_IDirectSoundFXWavesReverb8);
  if (effectClass == GUID_DSFX_STANDARD_I3DL2REVERB)
    return std::make_unique<Reverb>(GUID_DSFX_STANDARD_I3DL2REVERB, IID_IDirectSoundFXI3DL2Reverb8);
  for (const auto& entry : kPassing)
    if (effectClass == entry.effectClass)
      return std::make_unique<PassThrough>(entry.effectClass, entry.iface);
  // Null tells the caller that the class is unknown.
  return nullptr;
}

IUnknown* MakeEffectObject(std::shared_ptr<Effect> effect) {
  return new EffectObject(std::move(effect));
}

}  // namespace layer::dsound
