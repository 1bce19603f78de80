#include "RasterTexels.h"

#include "RasterStores.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

namespace layer::d3d9 {
namespace {

uint32_t Lerp2(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fs, uint32_t ft) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t top = ((c00 >> shift) & 255) * (256 - fs) + ((c10 >> shift) & 255) * fs;
    uint32_t bottom = ((c01 >> shift) & 255) * (256 - fs) + ((c11 >> shift) & 255) * fs;
    uint32_t v = (top * (256 - ft) + bottom * ft + 32768) >> 16;
    out |= v << shift;
  }
  return out;
}

ColumnTaps& ColumnTapsBuffer() {
  thread_local ColumnTaps t_taps;
  return t_taps;
}

// The taps of the columns left + from, left + from + 1, ... for s = a + b x.
[[gnu::always_inline]] inline void FillColumnTaps(double a, double b, DWORD mode, int size, bool linear,
                                                  int64_t left, size_t from, ColumnTaps* taps) {
  for (size_t i = from; i < taps->first.size(); ++i) {
    const double x = static_cast<double>(left + static_cast<int64_t>(i));
    const AxisTaps c = TapsAt(mode, ToSubtexel(a + b * x), size, linear);
    taps->first[i] = c.first;
    taps->second[i] = c.second;
    taps->weight[i] = c.weight;
    taps->inside = taps->inside && c.first >= 0 && c.second >= 0;
  }
}

void FillColumnTapsBaseline(double a, double b, DWORD mode, int size, bool linear, int64_t left,
                            ColumnTaps* taps) {
  FillColumnTaps(a, b, mode, size, linear, left, 0, taps);
}

// FillColumnTaps four columns at a time, with the same arithmetic in double
// lanes (bounded, rounded in the current mode, floored by an exact division
// by 256), while every tap of the four lies inside the texture; from the
// first four that do not, the scalar steps.
LAYER_AVX2 void FillColumnTapsAvx2(double a, double b, DWORD mode, int size, bool linear, int64_t left,
                                   ColumnTaps* taps) {
  const size_t count = taps->first.size();
  const __m256d offsets = _mm256_setr_pd(0, 1, 2, 3);
  const __m256d bias = _mm256_set1_pd(linear ? 128.0 : 0.0);
  const __m256d lowest = _mm256_set1_pd(0), highest = _mm256_set1_pd(size - (linear ? 2 : 1));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d x =
        _mm256_add_pd(_mm256_set1_pd(static_cast<double>(left + static_cast<int64_t>(i))), offsets);
    const __m256d s = _mm256_add_pd(_mm256_set1_pd(a), _mm256_mul_pd(_mm256_set1_pd(b), x));
    // max answers its second operand for a value that is not a number, as ToSubtexel bounds it.
    __m256d scaled =
        _mm256_max_pd(_mm256_mul_pd(s, _mm256_set1_pd(kSubpixel)), _mm256_set1_pd(-kCoordinateLimit));
    scaled = _mm256_min_pd(scaled, _mm256_set1_pd(kCoordinateLimit));
    const __m256d shifted = _mm256_sub_pd(_mm256_round_pd(scaled, _MM_FROUND_CUR_DIRECTION), bias);
    const __m256d index = _mm256_floor_pd(_mm256_mul_pd(shifted, _mm256_set1_pd(1.0 / kSubpixel)));
    const __m256d outside =
        _mm256_or_pd(_mm256_cmp_pd(index, lowest, _CMP_LT_OQ), _mm256_cmp_pd(index, highest, _CMP_GT_OQ));
    if (_mm256_movemask_pd(outside) != 0) break;
    const __m128i first = _mm256_cvtpd_epi32(index);
    const __m256d weight = _mm256_sub_pd(shifted, _mm256_mul_pd(index, _mm256_set1_pd(kSubpixel)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->first.data() + i), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->second.data() + i),
                     linear ? _mm_add_epi32(first, _mm_set1_epi32(1)) : first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(taps->weight.data() + i),
                     linear ? _mm256_cvtpd_epi32(weight) : _mm_setzero_si128());
  }
  FillColumnTaps(a, b, mode, size, linear, left, i, taps);
}

// Per channel: (c0 (256 - w) + c1 w + 128) >> 8, the filter along one axis
// when the other axis has weight 0.
uint32_t Lerp1(uint32_t c0, uint32_t c1, uint32_t w) {
  const uint32_t w0 = 256 - w;
  const uint32_t rb = ((c0 & 0x00FF00FFu) * w0 + (c1 & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  const uint32_t ag = ((c0 >> 8) & 0x00FF00FFu) * w0 + ((c1 >> 8) & 0x00FF00FFu) * w + 0x00800080u;
  return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// One texel from a column's and a row's taps (the rows already read: null
// for the border colour), filtered as SampleTexture does, leaving out the
// reads a zero weight ignores.
uint32_t AxisTexel(const uint32_t* top, const uint32_t* bottom, uint32_t border, int first, int second,
                   uint32_t columnWeight, uint32_t rowWeight) {
  auto at = [border](const uint32_t* line, int i) { return line == nullptr || i < 0 ? border : line[i]; };
  if (rowWeight == 0) {
    const uint32_t left = at(top, first);
    return columnWeight == 0 ? left : Lerp1(left, at(top, second), columnWeight);
  }
  if (columnWeight == 0) return Lerp1(at(top, first), at(bottom, first), rowWeight);
  return Lerp2(at(top, first), at(top, second), at(bottom, first), at(bottom, second), columnWeight,
               rowWeight);
}

// Lerp1 of 16-bit channel lanes with 16-bit weights: c0 (256 - w) + c1 w +
// 128 stays below 65536.
LAYER_AVX2 inline __m256i Lerp1Lanes(__m256i c0, __m256i c1, __m256i w) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(c0, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                                     _mm256_mullo_epi16(c1, w));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(128)), 8);
}

// Lerp1 of eight pixel pairs with a weight a pixel (32-bit lanes).
LAYER_AVX2 inline __m256i Lerp1x8(__m256i c0, __m256i c1, __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  const __m256i lo = Lerp1Lanes(_mm256_unpacklo_epi8(c0, zero), _mm256_unpacklo_epi8(c1, zero),
                                _mm256_unpacklo_epi32(both, both));
  const __m256i hi = Lerp1Lanes(_mm256_unpackhi_epi8(c0, zero), _mm256_unpackhi_epi8(c1, zero),
                                _mm256_unpackhi_epi32(both, both));
  return _mm256_packus_epi16(lo, hi);
}

// Lerp2 of the channels of four texel quads in 16-bit lanes, w and iw the
// column weights fs and 256 - fs of each lane, ft and ift the rows' ones.
// Lerp2 gives (S + 32768) >> 16 of S = top (256 - ft) + bottom ft, top and
// bottom the column sums, each at most 255 * 256. Split into bytes, top =
// 256 th + tl (bottom likewise), S = 256 H + L with H = th ift + bh ft and
// L = tl ift + bl ft, both within 16 bits; (S + 32768) >> 16 is then
// (H + (L >> 8) + 128) >> 8, whose sum stays below 65536 as S / 256 does.
LAYER_AVX2 inline __m256i Lerp2Lanes(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i iw,
                                     __m256i w, __m256i ift, __m256i ft) {
  const __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(c00, iw), _mm256_mullo_epi16(c10, w));
  const __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(c01, iw), _mm256_mullo_epi16(c11, w));
  const __m256i byte = _mm256_set1_epi16(255);
  const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(top, 8), ift),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(bottom, 8), ft));
  const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(top, byte), ift),
                                       _mm256_mullo_epi16(_mm256_and_si256(bottom, byte), ft));
  const __m256i sum =
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(sum, 8);
}

// Lerp2 of eight texel quads with a column weight a pixel and one row
// weight, rounded as Lerp2 rounds.
LAYER_AVX2 inline __m256i Lerp2x8(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i fs,
                                  __m256i ft) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
  const __m256i both = _mm256_or_si256(fs, _mm256_slli_epi32(fs, 16));
  const __m256i wLo = _mm256_unpacklo_epi32(both, both), wHi = _mm256_unpackhi_epi32(both, both);
  const __m256i ft16 = _mm256_or_si256(ft, _mm256_slli_epi32(ft, 16)), ift16 = _mm256_sub_epi16(full, ft16);
  const __m256i lo = Lerp2Lanes(_mm256_unpacklo_epi8(c00, zero), _mm256_unpacklo_epi8(c10, zero),
                                _mm256_unpacklo_epi8(c01, zero), _mm256_unpacklo_epi8(c11, zero),
                                _mm256_sub_epi16(full, wLo), wLo, ift16, ft16);
  const __m256i hi = Lerp2Lanes(_mm256_unpackhi_epi8(c00, zero), _mm256_unpackhi_epi8(c10, zero),
                                _mm256_unpackhi_epi8(c01, zero), _mm256_unpackhi_epi8(c11, zero),
                                _mm256_sub_epi16(full, wHi), wHi, ift16, ft16);
  return _mm256_packus_epi16(lo, hi);
}

LAYER_AVX2 inline __m256i Load8(const uint32_t* texels) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
}

// The texels of a texture row at eight indices: permutes of the sixteen
// from base when every index lies among them inside the row, else a gather.
LAYER_AVX2 inline __m256i RowTexels8(const uint32_t* row, int rowLength, int base, __m256i index) {
  if (base >= 0 && base + 16 <= rowLength) {
    const __m256i at = _mm256_sub_epi32(index, _mm256_set1_epi32(base));
    const __m256i outside = _mm256_srli_epi32(at, 4);  // at < 0 or at > 15
    if (_mm256_testz_si256(outside, outside)) {
      const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
      const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 8));
      return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, at), _mm256_permutevar8x32_epi32(high, at),
                                _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7)));
    }
  }
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), index, 4);
}

// AxisTexel for eight columns whose taps all lie inside the texture. A
// stretch reads few texels for eight pixels, so they come by permutes. With
// both weights, a column of weight 0 gives Lerp1 along the rows as Lerp2
// does: (256 X + 32768) >> 16 is (X + 128) >> 8.
[[gnu::always_inline]] LAYER_AVX2 inline __m256i AxisTexels8(const uint32_t* top, const uint32_t* bottom,
                                                             int rowLength, uint32_t rowWeight,
                                                             const int32_t* first, const int32_t* second,
                                                             const uint32_t* weight) {
  const __m256i i0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
  const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight));
  const __m256i ft = _mm256_set1_epi32(static_cast<int>(rowWeight));
  // Columns run either way: the lower end of the eight starts the window.
  const int base = std::min(first[0], first[7]);
  if (_mm256_testz_si256(w, w)) {
    const __m256i left = RowTexels8(top, rowLength, base, i0);
    return rowWeight == 0 ? left : Lerp1x8(left, RowTexels8(bottom, rowLength, base, i0), ft);
  }
  const __m256i i1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second));
  // Columns a texel apart, each filtering a texel and the next (a quad at
  // the texture's size and a sub-texel offset): the taps are runs of the rows.
  const __m256i run =
      _mm256_add_epi32(_mm256_set1_epi32(first[0]), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i next = _mm256_add_epi32(run, _mm256_set1_epi32(1));
  const __m256i stepping = _mm256_and_si256(_mm256_cmpeq_epi32(i0, run), _mm256_cmpeq_epi32(i1, next));
  if (_mm256_movemask_epi8(stepping) == -1) {
    const __m256i left = Load8(top + first[0]), right = Load8(top + first[0] + 1);
    if (rowWeight == 0) return Lerp1x8(left, right, w);
    return Lerp2x8(left, right, Load8(bottom + first[0]), Load8(bottom + first[0] + 1), w, ft);
  }
  const __m256i left = RowTexels8(top, rowLength, base, i0), right = RowTexels8(top, rowLength, base, i1);
  if (rowWeight == 0) return Lerp1x8(left, right, w);
  return Lerp2x8(left, right, RowTexels8(bottom, rowLength, base, i0),
                 RowTexels8(bottom, rowLength, base, i1), w, ft);
}

// Eight filtered texels from the column taps' texels of the top row and,
// with a row weight, the bottom row, which taps(row, &left, &right) reads.
// Texels of all zero filter to zero, so such groups (a sprite's clear
// parts) skip the arithmetic.
template <class Taps>
[[gnu::always_inline]] LAYER_AVX2 inline __m256i FilterTaps8(const uint32_t* top, const uint32_t* bottom,
                                                             uint32_t rowWeight, __m256i w,
                                                             const Taps& taps) {
  __m256i left, right;
  taps(top, &left, &right);
  if (rowWeight == 0) {
    const __m256i any = _mm256_or_si256(left, right);
    return _mm256_testz_si256(any, any) ? any : Lerp1x8(left, right, w);
  }
  __m256i lowerLeft, lowerRight;
  taps(bottom, &lowerLeft, &lowerRight);
  const __m256i any = _mm256_or_si256(_mm256_or_si256(left, right), _mm256_or_si256(lowerLeft, lowerRight));
  if (_mm256_testz_si256(any, any)) return any;
  return Lerp2x8(left, right, lowerLeft, lowerRight, w, _mm256_set1_epi32(static_cast<int>(rowWeight)));
}

// The taps of eight columns stepping one texel at a time from `from` on.
struct SteppingTaps {
  int from;
  LAYER_AVX2 void operator()(const uint32_t* row, __m256i* left, __m256i* right) const {
    *left = Load8(row + from);
    *right = Load8(row + from + 1);
  }
};

// AxisTexel for n >= 8 columns that step one texel at a time with one
// weight, from the rows' texels at top and bottom on: the taps are runs of
// the rows, and the last eight overlap the ones before.
LAYER_AVX2 void SteppingRunAvx2(const uint32_t* top, const uint32_t* bottom, uint32_t columnWeight,
                                uint32_t rowWeight, int n, uint32_t* out) {
  const __m256i w = _mm256_set1_epi32(static_cast<int>(columnWeight));
  for (int k = 0;; k = std::min(k + 8, n - 8)) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        FilterTaps8(top, bottom, rowWeight, w, SteppingTaps{k}));
    if (k + 8 == n) return;
  }
}

// The taps of eight columns that step one texel at a time with one weight
// but in lane kOdd (0 or 7), whose taps lie anywhere inside (a repeated
// texture's wrap at a stretch's start or end): the stretch's run of texels
// moved into its lanes, the odd column's texels put in its lane.
template <int kOdd>
struct OddLaneTaps {
  static constexpr int kStretch = kOdd == 0 ? 1 : 0, kLane = 1 << kOdd;
  const int32_t* first;
  const int32_t* second;
  LAYER_AVX2 void operator()(const uint32_t* row, __m256i* left, __m256i* right) const {
    // The run reaches the stretch's last second tap, which lies inside.
    const __m256i run = Load8(row + first[kStretch]);
    const __m256i up = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6),
                  down = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7);
    *left = _mm256_blend_epi32(kOdd == 0 ? _mm256_permutevar8x32_epi32(run, up) : run,
                               _mm256_set1_epi32(static_cast<int>(row[first[kOdd]])), kLane);
    *right = _mm256_blend_epi32(kOdd == 0 ? run : _mm256_permutevar8x32_epi32(run, down),
                                _mm256_set1_epi32(static_cast<int>(row[second[kOdd]])), kLane);
  }
  LAYER_AVX2 static __m256i Weights(const uint32_t* weight) {
    return _mm256_blend_epi32(_mm256_set1_epi32(static_cast<int>(weight[kStretch])),
                              _mm256_set1_epi32(static_cast<int>(weight[kOdd])), kLane);
  }
};

template <int kOdd>
LAYER_AVX2 inline __m256i OddLaneTexels8(const uint32_t* top, const uint32_t* bottom, uint32_t rowWeight,
                                         const int32_t* first, const int32_t* second,
                                         const uint32_t* weight) {
  return FilterTaps8(top, bottom, rowWeight, OddLaneTaps<kOdd>::Weights(weight),
                     OddLaneTaps<kOdd>{first, second});
}

// The row filter of texel columns from `from` on, count of them: per
// channel c_top (256 - ft) + c_bottom ft in 16-bit lanes (at most 255 x 256),
// a texel's four in one 64-bit word. Lerp2's sum S is the same worked out
// rows first: S = V(first) (256 - fs) + V(second) fs.
LAYER_AVX2 void RowFilteredTexels(const uint32_t* top, const uint32_t* bottom, uint32_t ft, int from,
                                  int count, uint64_t* out) {
  const __m256i w = _mm256_set1_epi16(static_cast<short>(ft)),
                iw = _mm256_set1_epi16(static_cast<short>(256 - ft));
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256i t = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + from + k)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + from + k)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        _mm256_add_epi16(_mm256_mullo_epi16(t, iw), _mm256_mullo_epi16(b, w)));
  }
  for (; k < count; ++k) {
    uint64_t v = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint64_t c =
          ((top[from + k] >> shift) & 255) * (256 - ft) + ((bottom[from + k] >> shift) & 255) * ft;
      v |= c << (2 * shift);
    }
    out[k] = v;
  }
}

// Four pixels from the row-filtered texels of their column taps, rounded as
// Lerp2 rounds: with V = 256 Vh + Vl, S = 256 H + L for H = Vh0 iw + Vh1 w
// and L = Vl0 iw + Vl1 w, and (S + 32768) >> 16 = (H + (L >> 8) + 128) >> 8
// (as Lerp2Lanes shows). Channels in 16-bit lanes.
LAYER_AVX2 inline __m256i ColumnFilter4(const uint64_t* filtered, __m128i i0, __m128i i1, __m128i w32) {
  const __m256i v0 = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(filtered), i0, 8);
  const __m256i v1 = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(filtered), i1, 8);
  // Each pixel's weight in its four lanes.
  const __m256i w64 = _mm256_cvtepu32_epi64(w32);
  const __m256i w2 = _mm256_or_si256(w64, _mm256_slli_epi64(w64, 16));
  const __m256i w = _mm256_or_si256(w2, _mm256_slli_epi64(w2, 32));
  const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
  const __m256i byte = _mm256_set1_epi16(255);
  const __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(v0, 8), iw),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(v1, 8), w));
  const __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(v0, byte), iw),
                                       _mm256_mullo_epi16(_mm256_and_si256(v1, byte), w));
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(low, 8)), _mm256_set1_epi16(128)), 8);
}

// The lowest and highest of n >= 8 column taps (first and second).
LAYER_AVX2 void TapRange(const int32_t* first, const int32_t* second, int n, int* lowest, int* highest) {
  __m256i low = _mm256_set1_epi32(INT32_MAX), high = _mm256_set1_epi32(INT32_MIN);
  for (int k = 0;; k = std::min(k + 8, n - 8)) {
    const __m256i a = Load8(reinterpret_cast<const uint32_t*>(first + k));
    const __m256i b = Load8(reinterpret_cast<const uint32_t*>(second + k));
    low = _mm256_min_epi32(low, _mm256_min_epi32(a, b));
    high = _mm256_max_epi32(high, _mm256_max_epi32(a, b));
    if (k + 8 == n) break;
  }
  alignas(32) int32_t lows[8], highs[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lows), low);
  _mm256_store_si256(reinterpret_cast<__m256i*>(highs), high);
  *lowest = *std::min_element(lows, lows + 8);
  *highest = *std::max_element(highs, highs + 8);
}

// AxisTexel of n >= 8 columns filtered along both axes, where the columns
// read no more texels than there are pixels (a magnified row): each texel
// column is filtered along the rows once, then each pixel along its
// columns. False (nothing done) where the row reads more texels.
LAYER_AVX2 bool RowsFirstRunAvx2(const uint32_t* top, const uint32_t* bottom, uint32_t rowWeight,
                                 const int32_t* first, const int32_t* second, const uint32_t* weight, int n,
                                 uint32_t* out) {
  int lowest = 0, highest = 0;
  TapRange(first, second, n, &lowest, &highest);
  const int count = highest - lowest + 1;
  if (count > n) return false;
  thread_local std::vector<uint64_t> t_filtered;
  if (t_filtered.size() < static_cast<size_t>(count)) t_filtered.resize(static_cast<size_t>(count));
  RowFilteredTexels(top, bottom, rowWeight, lowest, count, t_filtered.data());
  const __m256i base = _mm256_set1_epi32(lowest);
  for (int k = 0;; k = std::min(k + 8, n - 8)) {
    const __m256i i0 = _mm256_sub_epi32(Load8(reinterpret_cast<const uint32_t*>(first + k)), base);
    const __m256i i1 = _mm256_sub_epi32(Load8(reinterpret_cast<const uint32_t*>(second + k)), base);
    const __m256i w = Load8(weight + k);
    const __m256i lo = ColumnFilter4(t_filtered.data(), _mm256_castsi256_si128(i0),
                                     _mm256_castsi256_si128(i1), _mm256_castsi256_si128(w));
    const __m256i hi = ColumnFilter4(t_filtered.data(), _mm256_extracti128_si256(i0, 1),
                                     _mm256_extracti128_si256(i1, 1), _mm256_extracti128_si256(w, 1));
    // The pack takes the pixels in the order 0 1 4 5 2 3 6 7.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8));
    if (k + 8 == n) return true;
  }
}

// AxisTexel of n columns (taps inside the texture), eight at a time with
// the last eight overlapping, or with `stretch` by stretches: stepping
// ones of eight or more in SteppingRunAvx2; a column alone before a stretch
// of seven or more, or after one of 8 m + 7 (a repeated texture's wrap),
// in one group with seven of it; a few columns before a long stretch or
// the run's end one by one; the rest eight at a time, the last eight
// overlapping. Answers how many it did.
LAYER_AVX2 int AxisRunAvx2(const uint32_t* top, const uint32_t* bottom, int rowLength, uint32_t rowWeight,
                           const int32_t* first, const int32_t* second, const uint32_t* weight,
                           const int32_t* stretch, int n, uint32_t* out) {
  if (n < 8) return 0;
  if (stretch == nullptr) {
    if (rowWeight != 0 && RowsFirstRunAvx2(top, bottom, rowWeight, first, second, weight, n, out)) return n;
    for (int k = 0;; k = std::min(k + 8, n - 8)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          AxisTexels8(top, bottom, rowLength, rowWeight, first + k, second + k, weight + k));
      if (k + 8 == n) return n;
    }
  }
  auto length = [stretch, n](int k) { return std::min(stretch[k], n - k); };
  for (int k = 0; k < n;) {
    const int here = length(k);
    if (here >= 8 || (here == 7 && k + 8 <= n)) {
      const bool oddAfter = here % 8 == 7 && k + here < n;
      const int stepping = oddAfter ? here - 7 : here;
      if (stepping > 0)
        SteppingRunAvx2(top + first[k], bottom + first[k], weight[k], rowWeight, stepping, out + k);
      k += stepping;
      if (!oddAfter) continue;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          OddLaneTexels8<7>(top, bottom, rowWeight, first + k, second + k, weight + k));
      k += 8;
    } else if (here == 1 && k + 8 <= n && length(k + 1) >= 7) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          OddLaneTexels8<0>(top, bottom, rowWeight, first + k, second + k, weight + k));
      k += 8;
    } else if (here < 4 && (k + here == n || length(k + here) >= 8)) {
      for (const int end = k + here; k < end; ++k)
        out[k] = AxisTexel(top, bottom, 0, first[k], second[k], weight[k], rowWeight);
    } else {
      k = std::min(k, n - 8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          AxisTexels8(top, bottom, rowLength, rowWeight, first + k, second + k, weight + k));
      k += 8;
    }
  }
  return n;
}

// Lerp1 of two rows with one weight, eight at a time; answers how many it did.
LAYER_AVX2 int LerpRowsAvx2(const uint32_t* top, const uint32_t* bottom, uint32_t w, int n, uint32_t* out) {
  const __m256i weight = _mm256_set1_epi32(static_cast<int>(w));
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), Lerp1x8(a, b, weight));
  }
  return k;
}

// The source of a blended run: two texture rows filtered with one weight,
// as LerpRowsAvx2 does, without a pass through a buffer.
struct LerpedPixels {
  const uint32_t* top;
  const uint32_t* bottom;
  uint32_t weight;
  LAYER_AVX2 __m256i Load8(int k) const {
    return Lerp1x8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + k)),
                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + k)),
                   _mm256_set1_epi32(static_cast<int>(weight)));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return Lerp1x8(_mm256_maskload_epi32(reinterpret_cast<const int*>(top + k), mask),
                   _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + k), mask),
                   _mm256_set1_epi32(static_cast<int>(weight)));
  }
};

// The source of a blended run: the texels of column taps inside the texture
// on one row's taps, as AxisRunAvx2 and AxisTexel filter them.
struct AxisPixels {
  const uint32_t* top;
  const uint32_t* bottom;
  int rowLength;
  uint32_t rowWeight;
  const int32_t* first;
  const int32_t* second;
  const uint32_t* weight;
  LAYER_AVX2 __m256i Load8(int k) const {
    return AxisTexels8(top, bottom, rowLength, rowWeight, first + k, second + k, weight + k);
  }
  // The masks of a run are its first lanes.
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    const int count =
        __builtin_popcount(static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask))));
    uint32_t texels[8] = {};
    for (int j = 0; j < count; ++j)
      texels[j] = AxisTexel(top, bottom, 0, first[k + j], second[k + j], weight[k + j], rowWeight);
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
  }
};

// ColumnTaps::stretch, from the right.
void FindStretches(ColumnTaps* taps) {
  const size_t count = taps->first.size();
  taps->stretch.resize(count);
  int32_t length = 0;
  for (size_t i = count; i-- > 0;) {
    const bool steps =
        i + 1 < count && taps->second[i] == taps->first[i] + 1 && taps->first[i + 1] == taps->second[i] &&
        taps->second[i + 1] == taps->first[i + 1] + 1 && taps->weight[i + 1] == taps->weight[i];
    length = steps ? length + 1 : 1;
    taps->stretch[i] = length;
  }
}

}  // namespace

int AddressOutside(DWORD mode, int64_t i, int size) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: {
      int64_t m = i % (2 * size);
      if (m < 0) m += 2 * size;
      return static_cast<int>(m < size ? m : 2 * size - 1 - m);
    }
    case D3DTADDRESS_CLAMP:
      return static_cast<int>(std::clamp<int64_t>(i, 0, size - 1));
    case D3DTADDRESS_BORDER:
      return -1;
    case D3DTADDRESS_MIRRORONCE:
      return static_cast<int>(std::min<int64_t>(i < 0 ? -i - 1 : i, size - 1));
    default: {
      int64_t m = i % size;
      return static_cast<int>(m < 0 ? m + size : m);
    }
  }
}

uint32_t Fetch(const Texel& t, int64_t i, int64_t j) {
  int x = Address(t.addressU, i, t.width);
  int y = Address(t.addressV, j, t.height);
  if (x < 0 || y < 0) return t.borderColour;
  return t.argb[static_cast<size_t>(y) * t.width + x];
}

// A wrapped row is read without a division per texel.
void FetchRun(const Texel& t, int64_t i, int step, int64_t j, int n, uint32_t* out) {
  const int y = Address(t.addressV, j, t.height);
  if (y < 0 || t.addressU != D3DTADDRESS_WRAP) {
    for (int k = 0; k < n; ++k) out[k] = Fetch(t, i + static_cast<int64_t>(step) * k, j);
    return;
  }
  // Whole pieces of the row between the wraps.
  const uint32_t* row = t.argb + static_cast<size_t>(y) * t.width;
  int x = Address(t.addressU, i, t.width);
  for (int k = 0; k < n;) {
    if (step > 0) {
      const int m = std::min(n - k, t.width - x);
      std::copy_n(row + x, m, out + k);
      k += m;
      x = 0;
    } else {
      const int m = std::min(n - k, x + 1);
      ReverseCopy(row + x - m + 1, m, out + k);
      k += m;
      x = t.width - 1;
    }
  }
}

uint32_t SampleTexture(const Texel& texture, int64_t s256, int64_t t256, bool linear) {
  if (!linear) return Fetch(texture, s256 >> 8, t256 >> 8);
  int64_t s = s256 - 128, t = t256 - 128;
  int64_t i = s >> 8, j = t >> 8;
  uint32_t fs = static_cast<uint32_t>(s & 255), ft = static_cast<uint32_t>(t & 255);
  return Lerp2(Fetch(texture, i, j), Fetch(texture, i + 1, j), Fetch(texture, i, j + 1),
               Fetch(texture, i + 1, j + 1), fs, ft);
}

namespace {

// Address for one axis of a run's texture: the wrap of a power-of-two size
// is a mask (two's complement keeps the remainder's sign right), and a
// wrapped second tap steps from the first.
struct AxisAddress {
  DWORD mode;
  int size;
  int64_t mask;  // size - 1 for a wrapped power of two, else -1

  AxisAddress(DWORD m, int s)
      : mode(m), size(s), mask(m == D3DTADDRESS_WRAP && (s & (s - 1)) == 0 ? s - 1 : -1) {}

  int At(int64_t i) const {
    if (i >= 0 && i < size) return static_cast<int>(i);
    return mask >= 0 ? static_cast<int>(i & mask) : AddressOutside(mode, i, size);
  }
  // The tap of i + 1, given first = At(i).
  int Next(int first, int64_t i) const {
    if (mode == D3DTADDRESS_WRAP) return first + 1 == size ? 0 : first + 1;
    return At(i + 1);
  }
};

}  // namespace

void SampleRun(const Texel& texture, const int64_t* s256, const int64_t* t256, int n, bool linear,
               uint32_t* out) {
  const AxisAddress u(texture.addressU, texture.width), v(texture.addressV, texture.height);
  const auto texel = [&texture](int x, int y) {
    return x < 0 || y < 0 ? texture.borderColour : texture.argb[static_cast<size_t>(y) * texture.width + x];
  };
  if (!linear) {
    for (int k = 0; k < n; ++k) out[k] = texel(u.At(s256[k] >> 8), v.At(t256[k] >> 8));
    return;
  }
  for (int k = 0; k < n; ++k) {
    const int64_t s = s256[k] - 128, t = t256[k] - 128;
    const int64_t i = s >> 8, j = t >> 8;
    const int x0 = u.At(i), x1 = u.Next(x0, i), y0 = v.At(j), y1 = v.Next(y0, j);
    out[k] = Lerp2(texel(x0, y0), texel(x1, y0), texel(x0, y1), texel(x1, y1), static_cast<uint32_t>(s & 255),
                   static_cast<uint32_t>(t & 255));
  }
}

void ReverseCopy(const uint32_t* in, int n, uint32_t* out) {
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 4 - k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
  }
  for (; k < n; ++k) out[k] = in[n - 1 - k];
}

const ColumnTaps& ColumnTapsFor(const Texel& texture, double a, double b, bool linear, int64_t left,
                                int64_t right, bool avx2) {
  ColumnTaps& taps = ColumnTapsBuffer();
  const size_t count = static_cast<size_t>(right - left + 1);
  taps.first.resize(count);
  taps.second.resize(count);
  taps.weight.resize(count);
  taps.inside = true;
  (avx2 ? FillColumnTapsAvx2 : FillColumnTapsBaseline)(a, b, texture.addressU, texture.width, linear, left,
                                                       &taps);
  taps.consecutive = taps.inside;
  for (size_t i = 0; i < count && taps.consecutive; ++i)
    taps.consecutive = taps.weight[i] == 0 && taps.first[i] == taps.first[0] + static_cast<int32_t>(i);
  // Columns step one texel with one weight for long only where s moves
  // within 1/2048 of a texel a column.
  taps.stretch.clear();
  if (taps.inside && !taps.consecutive && std::fabs(b - 1.0) < 1.0 / 2048) FindStretches(&taps);
  return taps;
}

const uint32_t* AxisTexels(const Texel& texture, const AxisTaps& row, const ColumnTaps& columns,
                           size_t column, int n, bool avx2, uint32_t* buffer) {
  const uint32_t* top =
      row.first < 0 ? nullptr : texture.argb + static_cast<size_t>(row.first) * texture.width;
  const uint32_t* bottom =
      row.second < 0 ? nullptr : texture.argb + static_cast<size_t>(row.second) * texture.width;
  const int32_t* first = columns.first.data() + column;
  const int32_t* second = columns.second.data() + column;
  const uint32_t* weight = columns.weight.data() + column;
  int k = 0;
  if (columns.consecutive && top != nullptr && bottom != nullptr) {
    if (row.weight == 0) return top + first[0];
    if (avx2) k = LerpRowsAvx2(top + first[0], bottom + first[0], row.weight, n, buffer);
    for (; k < n; ++k) buffer[k] = Lerp1(top[first[k]], bottom[first[k]], row.weight);
    return buffer;
  }
  if (avx2 && columns.inside && top != nullptr && bottom != nullptr)
    k = AxisRunAvx2(top, bottom, texture.width, row.weight, first, second, weight,
                    columns.stretch.empty() ? nullptr : columns.stretch.data() + column, n, buffer);
  for (; k < n; ++k)
    buffer[k] = AxisTexel(top, bottom, texture.borderColour, first[k], second[k], weight[k], row.weight);
  return buffer;
}

void BlendAxisRow(uint8_t* pixel, D3DFORMAT format, const Texel& texture, const AxisTaps& row,
                  const ColumnTaps& columns, int n) {
  const uint32_t* upper = texture.argb + static_cast<size_t>(row.first) * texture.width;
  const uint32_t* lower = texture.argb + static_cast<size_t>(row.second) * texture.width;
  if (!columns.consecutive) {
    BlendRunFunction<AxisPixels>(format)(
        pixel,
        AxisPixels{upper, lower, texture.width, row.weight, columns.first.data(), columns.second.data(),
                   columns.weight.data()},
        n);
  } else if (row.weight == 0) {
    BlendRunFunction<RowPixels>(format)(pixel, RowPixels{upper + columns.first[0]}, n);
  } else {
    BlendRunFunction<LerpedPixels>(format)(
        pixel, LerpedPixels{upper + columns.first[0], lower + columns.first[0], row.weight}, n);
  }
}

}  // namespace layer::d3d9
