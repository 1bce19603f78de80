#include "PassMasks.h"

#include <algorithm>

#include <emmintrin.h>
#include <immintrin.h>

namespace layer::d3d9 {
namespace {

#define LAYER_AVX2 __attribute__((target("avx2")))

// The smallest range holding every alpha with pass[v] == want; lo > hi when none.
AlphaRange RangeOf(const bool (&pass)[256], bool want) {
  AlphaRange r{256, -1, !want};
  for (int32_t v = 0; v < 256; ++v) {
    if (pass[v] != want) continue;
    r.lo = std::min(r.lo, v);
    r.hi = v;
  }
  return r;
}

// Compare for four lanes of values against references, both below 2^31:
// all ones in a lane that passes.
inline __m128i Compare4(DWORD func, __m128i value, __m128i reference) {
  const __m128i all = _mm_set1_epi32(-1);
  switch (func) {
    case D3DCMP_NEVER:
      return _mm_setzero_si128();
    case D3DCMP_LESS:
      return _mm_cmpgt_epi32(reference, value);
    case D3DCMP_EQUAL:
      return _mm_cmpeq_epi32(value, reference);
    case D3DCMP_LESSEQUAL:
      return _mm_xor_si128(_mm_cmpgt_epi32(value, reference), all);
    case D3DCMP_GREATER:
      return _mm_cmpgt_epi32(value, reference);
    case D3DCMP_NOTEQUAL:
      return _mm_xor_si128(_mm_cmpeq_epi32(value, reference), all);
    case D3DCMP_GREATEREQUAL:
      return _mm_xor_si128(_mm_cmpgt_epi32(reference, value), all);
    default:
      return all;
  }
}

inline unsigned LaneBits(__m128i mask) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(mask)));
}

// The depth values of four pixels after the test: the new value in the lanes
// of `lanes` (bit i: lane i), the stored one in the others.
inline void WriteDepth4(uint32_t* at, unsigned lanes, __m128i value, __m128i stored) {
  const __m128i bits = _mm_setr_epi32(1, 2, 4, 8);
  const __m128i take = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(lanes)), bits), bits);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                   _mm_or_si128(_mm_and_si128(take, value), _mm_andnot_si128(take, stored)));
}

// Compare8 of eight lanes, the function fixed: all ones in a lane that passes.
template <DWORD kFunc>
LAYER_AVX2 inline __m256i Compare8(__m256i value, __m256i reference) {
  const __m256i all = _mm256_set1_epi32(-1);
  if constexpr (kFunc == D3DCMP_NEVER) return _mm256_setzero_si256();
  if constexpr (kFunc == D3DCMP_LESS) return _mm256_cmpgt_epi32(reference, value);
  if constexpr (kFunc == D3DCMP_EQUAL) return _mm256_cmpeq_epi32(value, reference);
  if constexpr (kFunc == D3DCMP_LESSEQUAL) return _mm256_xor_si256(_mm256_cmpgt_epi32(value, reference), all);
  if constexpr (kFunc == D3DCMP_GREATER) return _mm256_cmpgt_epi32(value, reference);
  if constexpr (kFunc == D3DCMP_NOTEQUAL) return _mm256_xor_si256(_mm256_cmpeq_epi32(value, reference), all);
  if constexpr (kFunc == D3DCMP_GREATEREQUAL)
    return _mm256_xor_si256(_mm256_cmpgt_epi32(reference, value), all);
  return all;
}

// One value against a row's stored depths, eight a step, written where it
// passes when write: the passing pixels of the candidates up to the last
// whole step, and in *done how far that is.
template <DWORD kFunc>
LAYER_AVX2 uint64_t RowAvx2(uint32_t* row, uint32_t value, bool write, int n, uint64_t candidates,
                            int* done) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  uint64_t pass = 0;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 255u;
    if (lanes == 0) continue;
    const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + k));
    const unsigned passing =
        lanes & static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(Compare8<kFunc>(v, stored))));
    if (write && passing != 0) {
      const __m256i take =
          _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(passing)), bits), bits);
      _mm256_maskstore_epi32(reinterpret_cast<int*>(row + k), take, v);
    }
    pass |= static_cast<uint64_t>(passing) << k;
  }
  *done = k;
  return pass;
}

using RowFunction = uint64_t (*)(uint32_t*, uint32_t, bool, int, uint64_t, int*);
// By function, from D3DCMP_NEVER (1) to D3DCMP_ALWAYS (8); draws with
// others are refused before they reach the rasteriser.
constexpr RowFunction kRowsAvx2[] = {RowAvx2<D3DCMP_NEVER>,        RowAvx2<D3DCMP_LESS>,
                                     RowAvx2<D3DCMP_EQUAL>,        RowAvx2<D3DCMP_LESSEQUAL>,
                                     RowAvx2<D3DCMP_GREATER>,      RowAvx2<D3DCMP_NOTEQUAL>,
                                     RowAvx2<D3DCMP_GREATEREQUAL>, RowAvx2<D3DCMP_ALWAYS>};

}  // namespace

bool DepthPasses(const PixelState& s, int x, int y, double z) {
  if (!(z >= 0.0 && z <= 1.0)) return false;
  if (s.depth != nullptr && s.zTest) {
    uint32_t& stored = s.depth->depth[static_cast<size_t>(y) * s.depth->width + x];
    const uint32_t value = static_cast<uint32_t>(z * s.depth->depthMax + 0.5);
    if (!Compare(s.zFunc, value, stored)) return false;
    if (s.zWrite) stored = value;
  }
  return true;
}

const AlphaRange* AlphaPasses(DWORD func, uint32_t reference) {
  static DWORD s_func = D3DCMP_ALWAYS;
  static uint32_t s_reference = 0;
  static AlphaRange s_range{};
  static bool s_valid = false;
  if (!s_valid || func != s_func || reference != s_reference) {
    bool pass[256];
    for (uint32_t v = 0; v < 256; ++v) pass[v] = Compare(func, v, reference);
    s_range = RangeOf(pass, true);
    // Passing alphas with a gap: the failing ones form the range.
    for (int32_t v = s_range.lo; v <= s_range.hi; ++v) {
      if (!pass[v]) {
        s_range = RangeOf(pass, false);
        break;
      }
    }
    s_func = func;
    s_reference = reference;
    s_valid = true;
  }
  return &s_range;
}

uint64_t PassMask(const AlphaRange& range, const uint32_t* argb, int n) {
  const __m128i lo = _mm_set1_epi32(range.lo), hi = _mm_set1_epi32(range.hi);
  uint64_t outside = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i a = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k)), 24);
    const __m128i out = _mm_or_si128(_mm_cmpgt_epi32(lo, a), _mm_cmpgt_epi32(a, hi));
    outside |= static_cast<uint64_t>(LaneBits(out)) << k;
  }
  for (; k < n; ++k) {
    const int32_t a = static_cast<int32_t>(argb[k] >> 24);
    outside |= static_cast<uint64_t>(a < range.lo || a > range.hi) << k;
  }
  const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  return (range.invert ? outside : ~outside) & all;
}

void DepthTest::Prepare(const PixelState& state, double a, double b, double c, bool avx2) {
  state_ = &state;
  a_ = a;
  b_ = b;
  c_ = c;
  avx2_ = avx2;
}

uint64_t DepthTest::Run(int y, int start, int n, uint64_t candidates) const {
  if (b_ == 0.0) return RunRow(y, start, n, candidates);
  return avx2_ ? RunPlane(y, start, n, candidates) : RunPixels(y, start, 0, n, candidates);
}

uint64_t DepthTest::RunRow(int y, int start, int n, uint64_t candidates) const {
  const PixelState& s = *state_;
  // b x is a zero, which changes no sum but a zero's sign, and neither the
  // range nor the value sees that.
  const double z = static_cast<float>(a_ + c_ * y);
  if (!(z >= 0.0 && z <= 1.0)) return 0;
  if (s.depth == nullptr || !s.zTest) return candidates;
  uint32_t* row = s.depth->depth.data() + static_cast<size_t>(y) * s.depth->width + start;
  const uint32_t depth = static_cast<uint32_t>(z * s.depth->depthMax + 0.5);
  const __m128i value = _mm_set1_epi32(static_cast<int>(depth));
  uint64_t pass = 0;
  int k = 0;
  if (avx2_) pass = kRowsAvx2[s.zFunc - D3DCMP_NEVER](row, depth, s.zWrite, n, candidates, &k);
  for (; k + 4 <= n; k += 4) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 15u;
    if (lanes == 0) continue;
    const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
    const unsigned passing = lanes & LaneBits(Compare4(s.zFunc, value, stored));
    if (s.zWrite && passing != 0) WriteDepth4(row + k, passing, value, stored);
    pass |= static_cast<uint64_t>(passing) << k;
  }
  return pass | RunPixels(y, start, k, n, candidates);
}

// Four pixels a step in double lanes: the plane, the float rounding, the
// range and the value as DepthPasses has them (no fused multiply-add).
LAYER_AVX2 uint64_t DepthTest::RunPlane(int y, int start, int n, uint64_t candidates) const {
  const PixelState& s = *state_;
  const bool test = s.depth != nullptr && s.zTest;
  uint32_t* row = test ? s.depth->depth.data() + static_cast<size_t>(y) * s.depth->width + start : nullptr;
  const __m256d a = _mm256_set1_pd(a_), b = _mm256_set1_pd(b_), cy = _mm256_set1_pd(c_ * y);
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  const __m256d scale = _mm256_set1_pd(test ? static_cast<double>(s.depth->depthMax) : 0.0);
  uint64_t pass = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 15u;
    if (lanes == 0) continue;
    const __m256d x =
        _mm256_add_pd(_mm256_set1_pd(static_cast<double>(start + k)), _mm256_setr_pd(0, 1, 2, 3));
    const __m256d z =
        _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(a, _mm256_mul_pd(b, x)), cy)));
    const __m256d inside =
        _mm256_and_pd(_mm256_cmp_pd(z, zero, _CMP_GE_OQ), _mm256_cmp_pd(z, one, _CMP_LE_OQ));
    unsigned passing = lanes & static_cast<unsigned>(_mm256_movemask_pd(inside));
    if (test && passing != 0) {
      const __m128i value = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(z, scale), half));
      const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
      passing &= LaneBits(Compare4(s.zFunc, value, stored));
      if (s.zWrite && passing != 0) WriteDepth4(row + k, passing, value, stored);
    }
    pass |= static_cast<uint64_t>(passing) << k;
  }
  return pass | RunPixels(y, start, k, n, candidates);
}

uint64_t DepthTest::RunPixels(int y, int start, int k, int n, uint64_t candidates) const {
  uint64_t pass = 0;
  for (; k < n; ++k) {
    if (((candidates >> k) & 1) == 0) continue;
    const int x = start + k;
    pass |= static_cast<uint64_t>(DepthPasses(*state_, x, y, static_cast<float>(At(x, y)))) << k;
  }
  return pass;
}

}  // namespace layer::d3d9
