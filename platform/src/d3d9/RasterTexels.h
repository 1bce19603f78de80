// Texture coordinates and texel reads of the rasteriser: addressing, and the
// texels of rows whose texture coordinates follow the screen axes (s with x
// only, t with y only), whose taps are worked out once a column and once a
// row and filtered a vector of pixels at a time as SampleTexture filters.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

#include <emmintrin.h>

namespace layer::d3d9 {

constexpr double kSubpixel = 256.0;
constexpr double kCoordinateLimit = 1099511627776.0;  // 2^40 texel/256 units

// std::nearbyint (ties to even) converted, in the processor's one
// conversion instruction: it rounds in the current mode, as nearbyint does.
// Outside the 64-bit range, or not a number, it gives INT64_MIN.
[[gnu::always_inline]] inline int64_t RoundToInt64(double v) {
  return _mm_cvtsd_si64(_mm_set_sd(v));
}

// A texel coordinate in 1/256 units, bounded so that it always converts.
[[gnu::always_inline]] inline int64_t ToSubtexel(double s) {
  double scaled = s * kSubpixel;
  if (!(scaled > -kCoordinateLimit)) return static_cast<int64_t>(-kCoordinateLimit);
  if (!(scaled < kCoordinateLimit)) return static_cast<int64_t>(kCoordinateLimit);
  return RoundToInt64(scaled);
}

// Address for an index outside the texture.
int AddressOutside(DWORD mode, int64_t i, int size);

// The texel index for an address mode; -1 for the border colour. Inline,
// since most indices lie inside, where every mode keeps them.
[[gnu::always_inline]] inline int Address(DWORD mode, int64_t i, int size) {
  return i >= 0 && i < size ? static_cast<int>(i) : AddressOutside(mode, i, size);
}

// The texel at texel indices after addressing (the border colour outside).
uint32_t Fetch(const Texel& t, int64_t i, int64_t j);
// SampleTexture of n pixels' coordinates, each axis's taps addressed once
// and a wrap found without a division where it can.
void SampleRun(const Texel& texture, const int64_t* s256, const int64_t* t256, int n, bool linear,
               uint32_t* out);
// Fetch of n texels of row j from column i on, a column step apart (1 or -1).
void FetchRun(const Texel& t, int64_t i, int step, int64_t j, int n, uint32_t* out);

// out[k] = in[n - 1 - k], four at a time.
void ReverseCopy(const uint32_t* in, int n, uint32_t* out);

// What sampling takes along one texture axis at one coordinate: the two
// texel indices after addressing (-1: the border colour) and the second's
// weight in 1/256 (0 for point sampling, which reads only the first).
struct AxisTaps {
  int first, second;
  uint32_t weight;
};

[[gnu::always_inline]] inline AxisTaps TapsAt(DWORD mode, int64_t s256, int size, bool linear) {
  if (!linear) {
    const int i = Address(mode, s256 >> 8, size);
    return AxisTaps{i, i, 0};
  }
  const int64_t s = s256 - 128;
  return AxisTaps{Address(mode, s >> 8, size), Address(mode, (s >> 8) + 1, size),
                  static_cast<uint32_t>(s & 255)};
}

// The taps of each pixel column of the triangle being drawn, a field an
// array so that vector steps load them directly; the device runs on one
// thread and draws one triangle or rectangle at a time, so one set serves.
struct ColumnTaps {
  std::vector<int32_t> first, second;
  std::vector<uint32_t> weight;
  bool inside = true;  // no column takes the border colour
  // Inside, weight 0 everywhere and first[i] = first[0] + i: each row's
  // texels lie side by side in the texture.
  bool consecutive = false;
  // Inside and not consecutive, s moving about a texel a column: how many
  // columns from each on step one texel at a time with its weight
  // (first[i + k] = first[i] + k, second = first + 1, the same weight), at
  // least 1; empty otherwise. A 1:1 run at a sub-texel offset is one such
  // stretch, but where it wraps round a repeated texture.
  std::vector<int32_t> stretch;
};

// The taps of the columns left to right (inclusive) for s = a + b x along
// the texture's width, in the calling thread's one set, with AVX2 steps when avx2.
const ColumnTaps& ColumnTapsFor(const Texel& texture, double a, double b, bool linear, int64_t left,
                                int64_t right, bool avx2);

// The texels of n pixels on a row's taps from column `column` of the taps
// on, as SampleTexture gives them: in place when the row reads side-by-side
// texels unfiltered, else in the buffer.
const uint32_t* AxisTexels(const Texel& texture, const AxisTaps& row, const ColumnTaps& columns,
                           size_t column, int n, bool avx2, uint32_t* buffer);

// AxisTexels of n pixels from the taps' first column on, on a row whose taps
// lie inside the texture, blended straight over a 32-bit target's pixels as
// BlendRun32Avx2 blends (no pass through a buffer); the columns' taps lie
// inside the texture too. Needs AVX2.
void BlendAxisRow(uint8_t* pixel, D3DFORMAT format, const Texel& texture, const AxisTaps& row,
                  const ColumnTaps& columns, int n);

}  // namespace layer::d3d9
