/*
 * Turns mono or stereo float frames at one rate into stereo frames at another. Resample picks the
 * path: a straight copy when the step is one and the position whole, else Interpolate, which asks
 * KernelFor for a filter table that suits the step and runs Filter once per output frame. Both
 * paths read and update the caller's position, so successive calls go on where the last one
 * stopped. The tables are built on first use and shared by later calls.
 */
#include "Resampler.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace layer::dsound {
namespace {

constexpr int kTaps = 8;
constexpr int kHalf = kTaps / 2;
constexpr int kPhases = 256;
// Cut-offs are kept in steps of 1/32 of the band.
constexpr int kCutoffSteps = 32;

using Table = std::vector<float>;  // kPhases rows of kTaps

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double a = std::numbers::pi * x;
  return std::sin(a) / a;
}

// The window is 1 at t = 0 and falls to 0 at t = 4 and -4, so the taps fade out instead of being
// cut off.
double Blackman(double t) {
  const double a = std::numbers::pi * t / kHalf;
  return 0.42 + 0.5 * std::cos(a) + 0.08 * std::cos(2.0 * a);
}

// Rows sum to one, so a constant passes at its level whatever the phase.
Table MakeTable(double cutoff) {
  Table table(kPhases * kTaps);
  for (int phase = 0; phase < kPhases; ++phase) {
    float* row = &table[phase * kTaps];
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
      // Tap kHalf - 1 sits on the whole source frame: t runs from -3 to 4 at phase 0, and from
      // nearly -4 to just over 3 at phase 255.
      const double t = (k - (kHalf - 1)) - static_cast<double>(phase) / kPhases;
      const double h = cutoff * Sinc(cutoff * t) * Blackman(t);
      row[k] = static_cast<float>(h);
      sum += h;
    }
    for (int k = 0; k < kTaps; ++k) row[k] = static_cast<float>(row[k] / sum);
  }
  return table;
}

const float* KernelFor(double step) {
  static std::vector<Table> tables;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i <= kCutoffSteps; ++i)
      tables.push_back(MakeTable(std::max(i, 1) / double(kCutoffSteps)));
  });
  const double cutoff = step <= 1.0 ? 1.0 : 1.0 / step;
  // A step of 2 gives cut-off 0.5 and table 16; a step of 100 rounds to 0 and is held at table 1.
  const int index = static_cast<int>(std::lround(cutoff * kCutoffSteps));
  return tables[std::max(index, 1)].data();
}

int64_t Wrap(int64_t index, int64_t frames) {
  const int64_t r = index % frames;
  return r < 0 ? r + frames : r;
}

// One output frame from the taps around source frame first..first+kTaps-1.
template <int Channels>
void Filter(const ResampleInput& in, int64_t first, const float* k, float* out) {
  float acc[Channels] = {};
  // Away from the edges all eight taps lie inside the source, so the check per tap is left out.
  if (first >= 0 && first + kTaps <= in.frames) {
    const float* s = in.samples + first * Channels;
    for (int t = 0; t < kTaps; ++t)
      for (int c = 0; c < Channels; ++c) acc[c] += k[t] * s[t * Channels + c];
  } else {
    for (int t = 0; t < kTaps; ++t) {
      int64_t index = first + t;
      if (in.loop) {
        index = Wrap(index, in.frames);
      } else if (index < 0 || index >= in.frames) {
        continue;
      }
      for (int c = 0; c < Channels; ++c) acc[c] += k[t] * in.samples[index * Channels + c];
    }
  }
  out[0] = acc[0];
  out[1] = acc[Channels - 1];
}

// Whole positions at the source's own rate: a plain copy.
int Copy(const ResampleInput& in, double* pos, float* out, int count) {
  int64_t index = static_cast<int64_t>(*pos);
  int n = 0;
  for (; n < count; ++n) {
    if (index >= in.frames) {
      if (!in.loop) break;
      index = 0;
    }
    const float* s = in.samples + index * in.channels;
    out[2 * n] = s[0];
    out[2 * n + 1] = s[in.channels - 1];
    ++index;
  }
  *pos = static_cast<double>(in.loop && index >= in.frames ? 0 : index);
  return n;
}

template <int Channels>
int Interpolate(const ResampleInput& in, double* pos, double step, float* out, int count) {
  const float* kernel = KernelFor(step);
  const double frames = static_cast<double>(in.frames);
  double p = *pos;
  int n = 0;
  for (; n < count; ++n) {
    if (p >= frames) {
      if (!in.loop) break;
      p = std::fmod(p, frames);
    }
    int64_t whole = static_cast<int64_t>(p);
    int phase = static_cast<int>((p - static_cast<double>(whole)) * kPhases + 0.5);
    // A fraction of 0.999 gives 256.2 and so phase 256, which has no row; it becomes phase 0 of
    // the next frame.
    if (phase == kPhases) {
      phase = 0;
      ++whole;
    }
    Filter<Channels>(in, whole - (kHalf - 1), kernel + phase * kTaps, out + 2 * n);
    p += step;
  }
  *pos = in.loop && p >= frames ? std::fmod(p, frames) : p;
  return n;
}

}  // namespace

int Resample(const ResampleInput& in, double* pos, double step, float* out, int count) {
  if (in.frames <= 0 || step <= 0.0) return 0;
  if (step == 1.0 && *pos == std::floor(*pos)) return Copy(in, pos, out, count);
  return in.channels == 1 ? Interpolate<1>(in, pos, step, out, count)
                          : Interpolate<2>(in, pos, step, out, count);
}

}  // namespace layer::dsound
