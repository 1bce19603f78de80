// Rate conversion of the mixer: an 8-tap windowed-sinc interpolator with 256
// phases. Upsampling keeps the full band (and reproduces the source exactly
// at whole positions); downsampling lowers the cut-off to the output's band
// so that nothing folds back.
#pragma once

#include <cstdint>

namespace layer::dsound {

struct ResampleInput {
  const float* samples;  // interleaved frames
  int64_t frames;
  int channels;  // 1 or 2
  bool loop;     // reads past the end wrap to the start; else they are silence
};

// Writes up to count stereo frames to out, reading from *pos (source frames)
// and moving it by step per frame; a mono source goes to both sides. Returns
// the frames written: fewer only when a source that does not loop ends.
int Resample(const ResampleInput& in, double* pos, double step, float* out, int count);

}  // namespace layer::dsound
