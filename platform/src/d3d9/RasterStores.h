// The rasteriser's stores of whole runs: pixels written with every channel,
// unblended, blended over the target by their alpha or added to it scaled
// by their alpha, on 32-bit and R5G6B5 targets, in SSE2 and AVX2 steps that give the one-pixel store's bytes;
// row fills; and the ordered dither the one-pixel store shares.
#pragma once

#include "Raster.h"

#include <algorithm>
#include <cstdint>

#include <immintrin.h>

namespace layer::d3d9 {

// How a run store combines its pixels with the target: not at all, over it
// (ADD, SRCALPHA, INVSRCALPHA), or added to it (ADD, SRCALPHA, ONE).
enum class RunBlend { kCopy, kOver, kAdd };

// 4x4 ordered-dither thresholds (0..15).
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A channel kept to `bits` bits after the ordered dither's threshold is added.
inline uint32_t DitherChannel(uint32_t value, int bits, uint32_t threshold) {
  int lost = 8 - bits;
  if (lost <= 0 || lost > 4) return value;
  return std::min<uint32_t>(255, value + (threshold >> (4 - lost)));
}

// The AVX2 steps of blended runs, eight pixels at a time (lane-local unpacks
// and packs keep the pixel order), used when the processor has it.
#define LAYER_AVX2 __attribute__((target("avx2")))

// Mul8 of 16-bit lanes: t = x m + 128, then (t + (t >> 8)) >> 8, which for
// every x and m of 0..255 equals the high half of t * 257.
LAYER_AVX2 inline __m256i Mul8Lanes8(__m256i x, __m256i m) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, m), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Each pixel's alpha in its four 16-bit lanes.
LAYER_AVX2 inline __m256i AlphaLanes8(__m256i x) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

LAYER_AVX2 inline __m256i BlendOverHalf8(__m256i src, __m256i dst) {
  const __m256i a = AlphaLanes8(src);
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_min_epi16(_mm256_add_epi16(Mul8Lanes8(src, a), Mul8Lanes8(dst, ia)), _mm256_set1_epi16(255));
}

// Each channel of eight pixels, alpha included, times the pixel's alpha.
LAYER_AVX2 inline __m256i AlphaScaled8(__m256i src) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_unpacklo_epi8(src, zero), hi = _mm256_unpackhi_epi8(src, zero);
  return _mm256_packus_epi16(Mul8Lanes8(lo, AlphaLanes8(lo)), Mul8Lanes8(hi, AlphaLanes8(hi)));
}

// Additive blending (ADD, SRCALPHA, ONE): src * a + dst, limited to 255,
// which a saturating byte add gives exactly.
LAYER_AVX2 inline __m256i AddOver8(__m256i src, __m256i dst) {
  return _mm256_adds_epu8(AlphaScaled8(src), dst);
}

LAYER_AVX2 inline __m256i BlendOver8(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = BlendOverHalf8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero));
  const __m256i hi = BlendOverHalf8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero));
  return _mm256_packus_epi16(lo, hi);
}

// Eight blended pixels of a 32-bit target, the lanes of mask only (the
// others neither read nor written). Blended over, pixels of alpha 0 keep
// their bytes.
template <D3DFORMAT kFormat, RunBlend kBlend>
LAYER_AVX2 inline void BlendStore8(uint8_t* pixel, __m256i src, __m256i raw, __m256i mask) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i dst = kFormat == D3DFMT_X8R8G8B8 ? _mm256_or_si256(raw, opaque) : raw;
  __m256i out = kBlend == RunBlend::kAdd ? AddOver8(src, dst) : BlendOver8(src, dst);
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm256_or_si256(out, opaque);
  if (kBlend == RunBlend::kOver) {
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256());
    out = _mm256_blendv_epi8(out, raw, clear);
  }
  _mm256_maskstore_epi32(reinterpret_cast<int*>(pixel), mask, out);
}

// The source of a blended run: a row of pixels as they are.
struct RowPixels {
  const uint32_t* argb;
  LAYER_AVX2 __m256i Load8(int k) const {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(argb + k), mask);
  }
};

// Blended runs on a 32-bit target, eight at a time and the rest in one
// masked step (no branch per pixel).
template <D3DFORMAT kFormat, class Source, RunBlend kBlend = RunBlend::kOver>
LAYER_AVX2 void BlendRun32Avx2(uint8_t* pixel, const Source& source, int n) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i all = _mm256_set1_epi32(-1);
  int k = 0;
  for (; k + 8 <= n; k += 8, pixel += 32) {
    const __m256i src = source.Load8(k);
    // Alpha 0 everywhere leaves the pixels; over them, alpha 255 everywhere
    // gives the source.
    const int opaqueLanes =
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), opaque)));
    const int clearLanes = _mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256())));
    if (clearLanes == 0xFF) continue;
    if (kBlend == RunBlend::kOver && opaqueLanes == 0xFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), src);
      continue;
    }
    BlendStore8<kFormat, kBlend>(pixel, src, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel)),
                                 all);
  }
  if (k < n) {
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i src = source.Load8(k, mask);
    BlendStore8<kFormat, kBlend>(pixel, src, _mm256_maskload_epi32(reinterpret_cast<const int*>(pixel), mask),
                                 mask);
  }
}

// The source of a blended run: a row with its channels scaled, as ScaleRun
// scales them.
struct ScaledPixels {
  const uint32_t* argb;
  uint32_t scale;
  LAYER_AVX2 __m256i Scaled(__m256i x) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(scale)), zero);
    return _mm256_packus_epi16(Mul8Lanes8(_mm256_unpacklo_epi8(x, zero), m),
                               Mul8Lanes8(_mm256_unpackhi_epi8(x, zero), m));
  }
  LAYER_AVX2 __m256i Load8(int k) const {
    return Scaled(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k)));
  }
  LAYER_AVX2 __m256i Load8(int k, __m256i mask) const {
    return Scaled(_mm256_maskload_epi32(reinterpret_cast<const int*>(argb + k), mask));
  }
};

// The blended run of a 32-bit target format for a source.
template <class Source>
auto BlendRunFunction(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 ? BlendRun32Avx2<D3DFMT_A8R8G8B8, Source>
                                   : BlendRun32Avx2<D3DFMT_X8R8G8B8, Source>;
}

// ScaleChannels over a run (each channel times the matching channel of
// scale, by Mul8), four or eight pixels at a time; they answer how many
// they did.
int ScaleRun(const uint32_t* in, uint32_t scale, int n, uint32_t* out);
LAYER_AVX2 int ScaleRunAvx2(const uint32_t* in, uint32_t scale, int n, uint32_t* out);

// n pixels of a 32-bit target set to one value, by the widest steps in use.
using FillFunction = void (*)(uint8_t* pixel, int n, uint32_t value);
FillFunction FillRowFunction();

// Stores n pixels of row y from x0 on as the state's blending gives them.
using StoreFunction = void (*)(const PixelState&, int y, int x0, int n, const uint32_t* argb);
// The run store for the state: every channel written, no blending, ordinary
// alpha blending or additive blending by source alpha, on a 32-bit or R5G6B5
// target; null otherwise.
StoreFunction FastStore(const PixelState& s);
// Whether a run store blends over a 32-bit target: with AVX2 that is one
// BlendRun32Avx2 step, which callers may run on sources of their own.
bool BlendsOver32(StoreFunction store);

// The pixels of `failing` (bit k: pixel k of n, of 2 or 4 bytes) take their
// saved bytes back, a vector of them at a time.
void PutBack(uint8_t* pixels, const uint8_t* saved, int bytes, int n, uint64_t failing);

}  // namespace layer::d3d9
