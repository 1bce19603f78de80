// The alpha test, the depth range and the Z test of the rasteriser: for one
// pixel (the reference) and for a span's chunk of up to 64 pixels at once,
// with the same arithmetic, as a mask of the pixels that pass.
#pragma once

#include "Raster.h"

#include <cstdint>

namespace layer::d3d9 {

// The depth range and the Z test (with its write) of one pixel at depth z.
bool DepthPasses(const PixelState& s, int x, int y, double z);

// The alphas that pass the alpha test: lo..hi, or all but those when
// invert. Every comparison passes such a set.
struct AlphaRange {
  int32_t lo, hi;
  bool invert;
};

// The alpha test's passing alphas as a range; the device runs on one
// thread, so one cached answer serves consecutive draws.
const AlphaRange* AlphaPasses(DWORD func, uint32_t reference);

// Bit k set when pixel k of a run of at most 64 passes the alpha test.
uint64_t PassMask(const AlphaRange& range, const uint32_t* argb, int n);

// DepthPasses over a triangle whose depth is a + b x + c y at pixel centres,
// taken as a float as the pixel path takes it.
class DepthTest {
 public:
  void Prepare(const PixelState& state, double a, double b, double c, bool avx2);
  // Of the pixels start + k of row y whose bit k is set in candidates (n at
  // most 64), those that pass, with the depth of each written as DepthPasses
  // writes it.
  uint64_t Run(int y, int start, int n, uint64_t candidates) const;

  // One depth value against n stored 16-bit depths from row on, as Run.
  using Row16Function = uint64_t (*)(uint16_t* row, uint32_t value, bool write, int n, uint64_t candidates);

 private:
  // With b = 0: one depth along the row.
  uint64_t RunRow(int y, int start, int n, uint64_t candidates) const;
  // The Z test's value of row y's depth with b = 0 (0 without a Z buffer),
  // or -1 when the depth leaves 0..1.
  int64_t RowValue(int y) const;
  uint64_t RunPlane(int y, int start, int n, uint64_t candidates) const;
  // Asks the caches for the stored depths of the same pixels one row down.
  void FetchNextRow(int y, int start, int n) const;
  // The pixels from k on, one at a time.
  uint64_t RunPixels(int y, int start, int k, int n, uint64_t candidates) const;
  double At(int x, int y) const { return a_ + b_ * x + c_ * y; }

  const PixelState* state_ = nullptr;
  double a_ = 0, b_ = 0, c_ = 0;
  bool avx2_ = false;
  // The rows' test of a 16-bit Z buffer in AVX2 steps; null when none applies.
  Row16Function row16_ = nullptr;
  // With b = c = 0: every row's RowValue.
  bool constant_ = false;
  int64_t value_ = 0;
};

}  // namespace layer::d3d9
