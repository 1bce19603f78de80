#include "RasterStores.h"

#include <cstring>

#include <emmintrin.h>

namespace layer::d3d9 {
namespace {

// Mul8 of two channels at once: lanes in bits 0-7 and 16-23.
inline uint32_t Mul8Pair(uint32_t lanes, uint32_t m) {
  const uint32_t t = lanes * m + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Two lanes of 9-bit sums, each limited to 255.
inline uint32_t SaturatePair(uint32_t sum) {
  const uint32_t over = sum & 0x01000100u;
  return (sum | (over - (over >> 8))) & 0x00FF00FFu;
}

// Ordinary alpha blending (ADD, SRCALPHA, INVSRCALPHA) of one pixel: every
// channel, alpha included, is src * a + dst * (255 - a).
inline uint32_t BlendOver(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24, ia = 255 - a;
  const uint32_t rb = SaturatePair(Mul8Pair(src & 0x00FF00FFu, a) + Mul8Pair(dst & 0x00FF00FFu, ia));
  const uint32_t ag =
      SaturatePair(Mul8Pair((src >> 8) & 0x00FF00FFu, a) + Mul8Pair((dst >> 8) & 0x00FF00FFu, ia));
  return rb | (ag << 8);
}

// Additive blending (ADD, SRCALPHA, ONE) of one pixel: every channel is
// src * a + dst, limited to 255.
inline uint32_t AddOver(uint32_t src, uint32_t dst) {
  const uint32_t a = src >> 24;
  const uint32_t rb = SaturatePair(Mul8Pair(src & 0x00FF00FFu, a) + (dst & 0x00FF00FFu));
  const uint32_t ag = SaturatePair(Mul8Pair((src >> 8) & 0x00FF00FFu, a) + ((dst >> 8) & 0x00FF00FFu));
  return rb | (ag << 8);
}

// BlendOver of four pixels in SSE2, channel for channel the same arithmetic
// (16-bit lanes: Mul8 as Mul8Lanes8 does it, sums limited to 255).
inline __m128i Mul8Lanes(__m128i x, __m128i m) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, m), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Each pixel's alpha in its four 16-bit lanes.
inline __m128i AlphaLanes(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i BlendOverHalf(__m128i src, __m128i dst) {
  const __m128i a = AlphaLanes(src);
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_min_epi16(_mm_add_epi16(Mul8Lanes(src, a), Mul8Lanes(dst, ia)), _mm_set1_epi16(255));
}

// AddOver of four pixels: the channels times their alpha, then a
// saturating byte add.
inline __m128i AddOver4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_unpacklo_epi8(src, zero), hi = _mm_unpackhi_epi8(src, zero);
  return _mm_adds_epu8(_mm_packus_epi16(Mul8Lanes(lo, AlphaLanes(lo)), Mul8Lanes(hi, AlphaLanes(hi))), dst);
}

inline __m128i BlendOver4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = BlendOverHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
  const __m128i hi = BlendOverHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
  return _mm_packus_epi16(lo, hi);
}

// Four blended pixels of a 32-bit target; pixels with alpha 0 keep the
// bytes they had, as the one-pixel path leaves them.
template <D3DFORMAT kFormat>
void BlendStore4(uint8_t* pixel, const uint32_t* argb) {
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i dst = kFormat == D3DFMT_X8R8G8B8 ? _mm_or_si128(raw, opaque) : raw;
  __m128i out = BlendOver4(src, dst);
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm_or_si128(out, opaque);
  const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, opaque), _mm_setzero_si128());
  out = _mm_or_si128(_mm_and_si128(clear, raw), _mm_andnot_si128(clear, out));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
}

// Four pixels added to a 32-bit target.
template <D3DFORMAT kFormat>
void AddStore4(uint8_t* pixel, const uint32_t* argb) {
  const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i out = AddOver4(src, kFormat == D3DFMT_X8R8G8B8 ? _mm_or_si128(raw, opaque) : raw);
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm_or_si128(out, opaque);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
}

// Four unblended pixels of a 32-bit target.
template <D3DFORMAT kFormat>
void CopyStore4(uint8_t* pixel, const uint32_t* argb) {
  __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb));
  if (kFormat == D3DFMT_X8R8G8B8) out = _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), out);
}

// Four R5G6B5 pixels as ARGB (alpha 255), expanded as ReadPixel does.
inline __m128i Expand565x4(const uint8_t* pixel) {
  const __m128i v =
      _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel)), _mm_setzero_si128());
  const __m128i r = _mm_and_si128(_mm_srli_epi32(v, 11), _mm_set1_epi32(31));
  const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 5), _mm_set1_epi32(63));
  const __m128i b = _mm_and_si128(v, _mm_set1_epi32(31));
  const __m128i r8 = _mm_or_si128(_mm_slli_epi32(r, 3), _mm_srli_epi32(r, 2));
  const __m128i g8 = _mm_or_si128(_mm_slli_epi32(g, 2), _mm_srli_epi32(g, 4));
  const __m128i b8 = _mm_or_si128(_mm_slli_epi32(b, 3), _mm_srli_epi32(b, 2));
  return _mm_or_si128(_mm_or_si128(_mm_set1_epi32(static_cast<int>(0xFF000000u)), _mm_slli_epi32(r8, 16)),
                      _mm_or_si128(_mm_slli_epi32(g8, 8), b8));
}

// Four ARGB pixels to R5G6B5 after adding the dither thresholds (bytes,
// saturating at 255: the dither rule), stored.
inline void Pack565x4(uint8_t* pixel, __m128i argb, __m128i thresholds) {
  const __m128i x = _mm_adds_epu8(argb, thresholds);
  const __m128i r = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 19), _mm_set1_epi32(31)), 11);
  const __m128i g = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(x, 10), _mm_set1_epi32(63)), 5);
  const __m128i b = _mm_and_si128(_mm_srli_epi32(x, 3), _mm_set1_epi32(31));
  const __m128i bias = _mm_set1_epi32(0x8000);
  const __m128i v = _mm_sub_epi32(_mm_or_si128(_mm_or_si128(r, g), b), bias);
  const __m128i packed = _mm_add_epi16(_mm_packs_epi32(v, v), _mm_set1_epi16(static_cast<short>(0x8000)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), packed);
}

// The thresholds of four pixels from x on row y, by y & 3 and x & 3 (x a
// multiple of 4 apart repeats them): 5-bit channels take t >> 1, the 6-bit
// one t >> 2. A table, since lanes stored one by one and loaded as a vector
// stall the load.
struct DitherLanes {
  alignas(16) uint32_t lanes[4][4][4];
  constexpr DitherLanes() : lanes{} {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        for (int i = 0; i < 4; ++i) {
          const uint32_t t = kBayer[y][(x + i) & 3];
          lanes[y][x][i] = ((t >> 1) << 16) | ((t >> 2) << 8) | (t >> 1);
        }
      }
    }
  }
};
constexpr DitherLanes kDitherLanes;

inline __m128i DitherThresholds(int x, int y, bool dither) {
  if (!dither) return _mm_setzero_si128();
  return _mm_load_si128(reinterpret_cast<const __m128i*>(kDitherLanes.lanes[y & 3][x & 3]));
}

// One channel (at bit `shift`) of sixteen ARGB pixels in 16-bit lanes; the
// pack puts the groups of four pixels in the order 0, 2, 1, 3.
LAYER_AVX2 inline __m256i Channel16(__m256i first, __m256i second, int shift) {
  const __m256i byte = _mm256_set1_epi32(255);
  return _mm256_packus_epi32(_mm256_and_si256(_mm256_srli_epi32(first, shift), byte),
                             _mm256_and_si256(_mm256_srli_epi32(second, shift), byte));
}

// One channel of sixteen pixels as it will be packed: blended with the
// target's channel with the arithmetic of BlendOver or AddOver, then the
// saturating threshold add when kDither.
template <RunBlend kBlend, bool kDither>
LAYER_AVX2 inline __m256i StoredChannel16(__m256i src, __m256i dst, __m256i a, __m256i ia,
                                          __m256i threshold) {
  const __m256i max = _mm256_set1_epi16(255);
  __m256i out = kBlend == RunBlend::kAdd
                    ? _mm256_min_epi16(_mm256_add_epi16(Mul8Lanes8(src, a), dst), max)
                    : _mm256_min_epi16(_mm256_add_epi16(Mul8Lanes8(src, a), Mul8Lanes8(dst, ia)), max);
  if (kDither) out = _mm256_min_epi16(_mm256_add_epi16(out, threshold), max);
  return out;
}

// A 5- or 6-bit channel in 16-bit lanes widened to 8 bits, as ReadPixel does.
LAYER_AVX2 inline __m256i Widen16(__m256i c, int up, int down) {
  return _mm256_or_si256(_mm256_slli_epi16(c, up), _mm256_srli_epi16(c, down));
}

// The channels of sixteen R5G6B5 pixels widened to 8 bits, one per register.
struct Wide565x16 {
  __m256i r, g, b;
  LAYER_AVX2 explicit Wide565x16(__m256i raw)
      : r(Widen16(_mm256_srli_epi16(raw, 11), 3, 2)),
        g(Widen16(_mm256_and_si256(_mm256_srli_epi16(raw, 5), _mm256_set1_epi16(63)), 2, 4)),
        b(Widen16(_mm256_and_si256(raw, _mm256_set1_epi16(31)), 3, 2)) {}
};

// 8-bit channels in 16-bit lanes packed to R5G6B5.
LAYER_AVX2 inline __m256i Pack565x16(__m256i r, __m256i g, __m256i b) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, _mm256_set1_epi16(0xF8)), 8),
                                         _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3)),
                         _mm256_srli_epi16(b, 3));
}

// Sixteen pixels of alpha 0 blended with dither: over or added, each keeps
// its colour (source times 0), which takes the threshold and is packed again.
LAYER_AVX2 inline void Redither565x16(uint8_t* pixel, __m256i t5, __m256i t6) {
  const Wide565x16 dst(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel)));
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i out = Pack565x16(_mm256_min_epi16(_mm256_add_epi16(dst.r, t5), max),
                                 _mm256_min_epi16(_mm256_add_epi16(dst.g, t6), max),
                                 _mm256_min_epi16(_mm256_add_epi16(dst.b, t5), max));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), out);
}

// Sixteen pixels blended on an R5G6B5 target with each channel in its own
// register (no lanes spent on alpha), a their alphas. The row is read and
// written in the pack's group order, and the dither thresholds repeat every
// four pixels, so that order needs no care.
template <RunBlend kBlend, bool kDither>
LAYER_AVX2 inline void Planar565x16(uint8_t* pixel, __m256i first, __m256i second, __m256i a, __m256i t5,
                                    __m256i t6) {
  const __m256i raw =
      _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel)), 0xD8);
  const Wide565x16 dst(raw);
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i r = StoredChannel16<kBlend, kDither>(Channel16(first, second, 16), dst.r, a, ia, t5);
  const __m256i g = StoredChannel16<kBlend, kDither>(Channel16(first, second, 8), dst.g, a, ia, t6);
  const __m256i b = StoredChannel16<kBlend, kDither>(Channel16(first, second, 0), dst.b, a, ia, t5);
  __m256i out = Pack565x16(r, g, b);
  // Blended over without dither, alpha 0 leaves the pixel as it was.
  if (kBlend == RunBlend::kOver && !kDither)
    out = _mm256_blendv_epi8(out, raw, _mm256_cmpeq_epi16(a, _mm256_setzero_si256()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_permute4x64_epi64(out, 0xD8));
}

// Eight ARGB pixels as R5G6B5 values in 32-bit lanes, after the dither's
// saturating threshold add (thresholds of 0 without dither).
LAYER_AVX2 inline __m256i Pack565x8(__m256i argb, __m256i thresholds) {
  const __m256i x = _mm256_adds_epu8(argb, thresholds);
  const __m256i r5 = _mm256_and_si256(_mm256_srli_epi32(x, 8), _mm256_set1_epi32(0xF800));
  const __m256i g6 = _mm256_and_si256(_mm256_srli_epi32(x, 5), _mm256_set1_epi32(0x07E0));
  const __m256i b5 = _mm256_and_si256(_mm256_srli_epi32(x, 3), _mm256_set1_epi32(0x001F));
  return _mm256_or_si256(_mm256_or_si256(r5, g6), b5);
}

// Sixteen pixels written to an R5G6B5 target as they are: no pass through
// channel lanes.
LAYER_AVX2 inline void Copy565x16(uint8_t* pixel, __m256i first, __m256i second, __m256i thresholds) {
  const __m256i packed = _mm256_packus_epi32(Pack565x8(first, thresholds), Pack565x8(second, thresholds));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_permute4x64_epi64(packed, 0xD8));
}

// Runs of sixteen on an R5G6B5 target; answers how many pixels it did.
// Blending over gives the source at alpha 255, so opaque groups are copied,
// and either blend leaves groups of alpha 0 their colours (dither moves them).
template <RunBlend kBlend, bool kDither>
LAYER_AVX2 int Run565Planar(uint8_t* pixel, const uint32_t* argb, int n, __m128i thresholds4) {
  const __m256i thresholds = _mm256_broadcastsi128_si256(thresholds4);
  const __m256i t5 = Channel16(thresholds, thresholds, 0), t6 = Channel16(thresholds, thresholds, 8);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int k = 0;
  for (; k + 16 <= n; k += 16, pixel += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k + 8));
    // Both pixels of each lane pair of alpha 255: all sixteen opaque.
    if (kBlend == RunBlend::kCopy ||
        (kBlend == RunBlend::kOver && _mm256_testc_si256(_mm256_and_si256(first, second), opaque))) {
      Copy565x16(pixel, first, second, thresholds);
      continue;
    }
    const __m256i a = Channel16(first, second, 24);
    if (_mm256_testz_si256(a, a)) {
      if (kDither) Redither565x16(pixel, t5, t6);
      continue;
    }
    Planar565x16<kBlend, kDither>(pixel, first, second, a, t5, t6);
  }
  return k;
}

// Runs of eight on an R5G6B5 target (blended or not, dithered or not).
template <RunBlend kBlend>
LAYER_AVX2 int Run565Avx2(uint8_t* pixel, const uint32_t* argb, int n, __m128i thresholds4, bool dither) {
  const __m256i thresholds = _mm256_broadcastsi128_si256(thresholds4);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int k = dither ? Run565Planar<kBlend, true>(pixel, argb, n, thresholds4)
                 : Run565Planar<kBlend, false>(pixel, argb, n, thresholds4);
  pixel += 2 * k;
  for (; k + 8 <= n; k += 8, pixel += 16) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k));
    __m256i out = src;
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    if (kBlend != RunBlend::kCopy) {
      const __m256i v = _mm256_cvtepu16_epi32(raw);
      const __m256i r = _mm256_and_si256(_mm256_srli_epi32(v, 11), _mm256_set1_epi32(31));
      const __m256i g = _mm256_and_si256(_mm256_srli_epi32(v, 5), _mm256_set1_epi32(63));
      const __m256i b = _mm256_and_si256(v, _mm256_set1_epi32(31));
      const __m256i dst = _mm256_or_si256(
          _mm256_or_si256(opaque, _mm256_slli_epi32(
                                      _mm256_or_si256(_mm256_slli_epi32(r, 3), _mm256_srli_epi32(r, 2)), 16)),
          _mm256_or_si256(
              _mm256_slli_epi32(_mm256_or_si256(_mm256_slli_epi32(g, 2), _mm256_srli_epi32(g, 4)), 8),
              _mm256_or_si256(_mm256_slli_epi32(b, 3), _mm256_srli_epi32(b, 2))));
      out = kBlend == RunBlend::kAdd ? AddOver8(src, dst) : BlendOver8(src, dst);
    }
    const __m256i packed32 = Pack565x8(out, thresholds);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(packed32, packed32), 0x08);
    __m128i written = _mm256_castsi256_si128(packed);
    if (kBlend == RunBlend::kOver && !dither) {
      const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(src, opaque), _mm256_setzero_si256());
      const __m128i clear16 =
          _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(clear, clear), 0x08));
      written = _mm_or_si128(_mm_and_si128(clear16, raw), _mm_andnot_si128(clear16, written));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), written);
  }
  return k;
}

inline uint32_t Load565(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline void Store565(uint8_t* p, uint32_t argb) {
  const uint16_t v =
      static_cast<uint16_t>((((argb >> 19) & 31) << 11) | (((argb >> 10) & 63) << 5) | ((argb >> 3) & 31));
  std::memcpy(p, &v, 2);
}

// R5G6B5 packing after the ordered dither, by table: for each of the 16
// thresholds and each 8-bit value, the 5-bit and 6-bit results.
struct DitherTables {
  uint8_t five[16][256];
  uint8_t six[16][256];
  DitherTables() {
    for (uint32_t t = 0; t < 16; ++t) {
      for (uint32_t v = 0; v < 256; ++v) {
        five[t][v] = static_cast<uint8_t>(DitherChannel(v, 5, t) >> 3);
        six[t][v] = static_cast<uint8_t>(DitherChannel(v, 6, t) >> 2);
      }
    }
  }
};
const DitherTables kDither;

// Stores for whole spans with every channel written: no blending, ordinary
// alpha blending or additive blending, on 32-bit and R5G6B5 targets.
template <RunBlend kBlend, D3DFORMAT kFormat>
void StoreRun(const PixelState& s, int y, int x0, int n, const uint32_t* argb) {
  constexpr int kBytes = kFormat == D3DFMT_R5G6B5 ? 2 : 4;
  uint8_t* pixel = s.target->Row(y) + x0 * kBytes;
  const bool dither = kFormat == D3DFMT_R5G6B5 && s.dither;
  int k = 0;
  if constexpr (kFormat != D3DFMT_R5G6B5) {
    if (kBlend != RunBlend::kCopy && Avx2Steps())
      return BlendRun32Avx2<kFormat, RowPixels, kBlend>(pixel, RowPixels{argb}, n);
    for (; k + 4 <= n; k += 4, pixel += 16) {
      if (kBlend == RunBlend::kOver) {
        BlendStore4<kFormat>(pixel, argb + k);
      } else if (kBlend == RunBlend::kAdd) {
        AddStore4<kFormat>(pixel, argb + k);
      } else {
        CopyStore4<kFormat>(pixel, argb + k);
      }
    }
  }
  if constexpr (kFormat == D3DFMT_R5G6B5) {
    const __m128i thresholds = DitherThresholds(x0, y, dither);
    if (Avx2Steps()) {
      k = Run565Avx2<kBlend>(pixel, argb, n, thresholds, dither);
      pixel += k * kBytes;
    }
    for (; k + 4 <= n; k += 4, pixel += 8) {
      __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k));
      if (kBlend == RunBlend::kAdd) out = AddOver4(out, Expand565x4(pixel));
      if (kBlend == RunBlend::kOver) {
        const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
        out = BlendOver4(out, Expand565x4(pixel));
        // Without dither, alpha 0 leaves the pixel as it was.
        if (!dither) {
          const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
          const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k));
          const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(src, opaque), _mm_setzero_si128());
          Pack565x4(pixel, out, thresholds);
          const __m128i clear16 = _mm_packs_epi32(clear, clear);
          const __m128i written = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
          _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel),
                           _mm_or_si128(_mm_and_si128(clear16, raw), _mm_andnot_si128(clear16, written)));
          continue;
        }
      }
      Pack565x4(pixel, out, thresholds);
    }
  }
  for (; k < n; ++k, pixel += kBytes) {
    uint32_t out = argb[k];
    if (kBlend != RunBlend::kCopy) {
      const uint32_t a = out >> 24;
      if (a == 0 && !dither) continue;  // the destination stays as it is (dither would still move it)
      if (a != 255 || kBlend == RunBlend::kAdd) {
        uint32_t dst;
        if constexpr (kFormat == D3DFMT_R5G6B5) {
          dst = Load565(pixel);
        } else {
          std::memcpy(&dst, pixel, 4);
          if (kFormat == D3DFMT_X8R8G8B8) dst |= 0xFF000000u;
        }
        out = kBlend == RunBlend::kAdd ? AddOver(out, dst) : BlendOver(out, dst);
      }
    }
    if constexpr (kFormat == D3DFMT_R5G6B5) {
      if (dither) {
        const uint32_t t = kBayer[y & 3][(x0 + k) & 3];
        const uint16_t v =
            static_cast<uint16_t>((kDither.five[t][(out >> 16) & 255] << 11) |
                                  (kDither.six[t][(out >> 8) & 255] << 5) | kDither.five[t][out & 255]);
        std::memcpy(pixel, &v, 2);
      } else {
        Store565(pixel, out);
      }
    } else {
      if (kFormat == D3DFMT_X8R8G8B8) out |= 0xFF000000u;
      std::memcpy(pixel, &out, 4);
    }
  }
}

// n pixels of a 32-bit target set to one value.
void FillRow(uint8_t* pixel, int n, uint32_t value) {
  const __m128i four = _mm_set1_epi32(static_cast<int>(value));
  int k = 0;
  for (; k + 4 <= n; k += 4, pixel += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), four);
  for (; k < n; ++k, pixel += 4) std::memcpy(pixel, &value, 4);
}

// FillRow in 32-byte stores.
LAYER_AVX2 void FillRowAvx2(uint8_t* pixel, int n, uint32_t value) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
  int k = 0;
  for (; k + 8 <= n; k += 8, pixel += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), eight);
  FillRow(pixel, n - k, value);
}

template <D3DFORMAT kFormat>
StoreFunction StoreFor(RunBlend blend) {
  switch (blend) {
    case RunBlend::kOver:
      return StoreRun<RunBlend::kOver, kFormat>;
    case RunBlend::kAdd:
      return StoreRun<RunBlend::kAdd, kFormat>;
    default:
      return StoreRun<RunBlend::kCopy, kFormat>;
  }
}

}  // namespace

int ScaleRun(const uint32_t* in, uint32_t scale, int n, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(scale)), zero);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i lo = Mul8Lanes(_mm_unpacklo_epi8(x, zero), m);
    const __m128i hi = Mul8Lanes(_mm_unpackhi_epi8(x, zero), m);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
  return k;
}

LAYER_AVX2 int ScaleRunAvx2(const uint32_t* in, uint32_t scale, int n, uint32_t* out) {
  const ScaledPixels source{in, scale};
  int k = 0;
  for (; k + 8 <= n; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), source.Load8(k));
  return k;
}

FillFunction FillRowFunction() {
  return Avx2Steps() ? FillRowAvx2 : FillRow;
}

StoreFunction FastStore(const PixelState& s) {
  if ((s.writeMask & 0xF) != 0xF) return nullptr;
  const bool over = s.blend && s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_SRCALPHA &&
                    s.destBlend == D3DBLEND_INVSRCALPHA;
  const bool add = s.blend && s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_SRCALPHA &&
                   s.destBlend == D3DBLEND_ONE;
  const bool copy =
      !s.blend || (s.blendOp == D3DBLENDOP_ADD && s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO);
  if (!over && !add && !copy) return nullptr;
  const RunBlend blend = over ? RunBlend::kOver : add ? RunBlend::kAdd : RunBlend::kCopy;
  switch (s.target->format) {
    case D3DFMT_A8R8G8B8:
      return StoreFor<D3DFMT_A8R8G8B8>(blend);
    case D3DFMT_X8R8G8B8:
      return StoreFor<D3DFMT_X8R8G8B8>(blend);
    case D3DFMT_R5G6B5:
      return StoreFor<D3DFMT_R5G6B5>(blend);
    default:
      return nullptr;
  }
}

bool BlendsOver32(StoreFunction store) {
  return store == StoreRun<RunBlend::kOver, D3DFMT_A8R8G8B8> ||
         store == StoreRun<RunBlend::kOver, D3DFMT_X8R8G8B8>;
}

void PutBack(uint8_t* pixels, const uint8_t* saved, int bytes, int n, uint64_t failing) {
  const int step = 16 / bytes;
  const unsigned all = (1u << step) - 1;
  const __m128i lanes = bytes == 2 ? _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128) : _mm_setr_epi32(1, 2, 4, 8);
  int k = 0;
  for (; k + step <= n; k += step) {
    const unsigned bits = static_cast<unsigned>(failing >> k) & all;
    if (bits == 0) continue;
    auto* at = reinterpret_cast<__m128i*>(pixels + k * bytes);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(saved + k * bytes));
    if (bits == all) {
      _mm_storeu_si128(at, old);
      continue;
    }
    const __m128i spread =
        bytes == 2 ? _mm_set1_epi16(static_cast<short>(bits)) : _mm_set1_epi32(static_cast<int>(bits));
    const __m128i selected = _mm_and_si128(spread, lanes);
    const __m128i take = bytes == 2 ? _mm_cmpeq_epi16(selected, lanes) : _mm_cmpeq_epi32(selected, lanes);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(take, old), _mm_andnot_si128(take, _mm_loadu_si128(at))));
  }
  for (; k < n; ++k)
    if ((failing >> k) & 1) std::memcpy(pixels + k * bytes, saved + k * bytes, static_cast<size_t>(bytes));
}

}  // namespace layer::d3d9
