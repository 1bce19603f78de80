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

// Four stored depths in 32-bit lanes.
template <class T>
inline __m128i LoadDepth4(const T* at) {
  if constexpr (sizeof(T) == 2) {
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128());
  } else {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
}

// The depth values of four pixels after the test: the new value in the lanes
// of `lanes` (bit i: lane i), the stored one in the others. 16-bit values
// pack by a signed saturating pack of value - 32768, which keeps them.
template <class T>
inline void WriteDepth4(T* at, unsigned lanes, __m128i value, __m128i stored) {
  const __m128i bits = _mm_setr_epi32(1, 2, 4, 8);
  const __m128i take = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(lanes)), bits), bits);
  const __m128i out = _mm_or_si128(_mm_and_si128(take, value), _mm_andnot_si128(take, stored));
  if constexpr (sizeof(T) == 2) {
    const __m128i biased = _mm_sub_epi32(out, _mm_set1_epi32(0x8000));
    const __m128i packed = _mm_add_epi16(_mm_packs_epi32(biased, biased), _mm_set1_epi16(-0x8000));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), packed);
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), out);
  }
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

// Eight stored depths in 32-bit lanes.
template <class T>
LAYER_AVX2 inline __m256i LoadDepth8(const T* at) {
  if constexpr (sizeof(T) == 2) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
  } else {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
}

// Eight depths stored: the lanes of take from value, the others as they
// were. A whole store, not a masked one, which some processors take slowly.
template <class T>
LAYER_AVX2 inline void WriteDepth8(T* at, __m256i take, __m256i value, __m256i stored) {
  const __m256i out = _mm256_blendv_epi8(stored, value, take);
  if constexpr (sizeof(T) == 2) {
    const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), packed);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), out);
  }
}

// One value against a row's stored depths, eight a step, written where it
// passes when write: the passing pixels of the candidates up to the last
// whole step, and in *done how far that is.
template <DWORD kFunc, class T>
LAYER_AVX2 uint64_t RowAvx2(T* row, uint32_t value, bool write, int n, uint64_t candidates, int* done) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  uint64_t pass = 0;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 255u;
    if (lanes == 0) continue;
    const __m256i stored = LoadDepth8(row + k);
    const unsigned passing =
        lanes & static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(Compare8<kFunc>(v, stored))));
    if (write && passing != 0) {
      const __m256i take =
          _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(passing)), bits), bits);
      WriteDepth8(row + k, take, v, stored);
    }
    pass |= static_cast<uint64_t>(passing) << k;
  }
  *done = k;
  return pass;
}

template <class T>
using RowFunction = uint64_t (*)(T*, uint32_t, bool, int, uint64_t, int*);
// By function, from D3DCMP_NEVER (1) to D3DCMP_ALWAYS (8); draws with
// others are refused before they reach the rasteriser.
template <class T>
constexpr RowFunction<T> kRowsAvx2[] = {RowAvx2<D3DCMP_NEVER, T>,        RowAvx2<D3DCMP_LESS, T>,
                                        RowAvx2<D3DCMP_EQUAL, T>,        RowAvx2<D3DCMP_LESSEQUAL, T>,
                                        RowAvx2<D3DCMP_GREATER, T>,      RowAvx2<D3DCMP_NOTEQUAL, T>,
                                        RowAvx2<D3DCMP_GREATEREQUAL, T>, RowAvx2<D3DCMP_ALWAYS, T>};

// The Z test of one value against a row's stored depths from k on, four a
// step: the passing pixels of the candidates up to the last whole step, and
// in *done how far that is.
template <class T>
uint64_t RowSse2(DWORD func, T* row, uint32_t depth, bool write, int n, uint64_t candidates, int* done) {
  const __m128i value = _mm_set1_epi32(static_cast<int>(depth));
  uint64_t pass = 0;
  int k = *done;
  for (; k + 4 <= n; k += 4) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 15u;
    if (lanes == 0) continue;
    const __m128i stored = LoadDepth4(row + k);
    const unsigned passing = lanes & LaneBits(Compare4(func, value, stored));
    if (write && passing != 0) WriteDepth4(row + k, passing, value, stored);
    pass |= static_cast<uint64_t>(passing) << k;
  }
  *done = k;
  return pass;
}

// The Z test of a row's candidates at one depth, by the widest steps in use,
// up to the last whole step (*done).
template <class T>
uint64_t TestRow(const PixelState& s, T* row, uint32_t depth, bool avx2, int n, uint64_t candidates,
                 int* done) {
  uint64_t pass = 0;
  *done = 0;
  if (avx2) pass = kRowsAvx2<T>[s.zFunc - D3DCMP_NEVER](row, depth, s.zWrite, n, candidates, done);
  return pass | RowSse2(s.zFunc, row, depth, s.zWrite, n, candidates, done);
}

// The Z test of one pixel against its stored value, written when it passes and write.
template <class T>
bool TestDepth(DWORD func, bool write, T* stored, uint32_t value) {
  if (!Compare(func, value, *stored)) return false;
  if (write) *stored = static_cast<T>(value);
  return true;
}

// The depth a + b x + c y of a triangle.
struct Plane {
  double a, b, c;
};

// DepthTest's plane steps, the stored depths from row on (null without a Z
// test): the passing pixels of the candidates up to the last whole step,
// and in *done how far that is.
template <class T>
LAYER_AVX2 uint64_t PlaneAvx2(const PixelState& s, const Plane& plane, int y, int start, int n,
                              uint64_t candidates, T* row, int* done) {
  const bool test = row != nullptr;
  const __m256d a = _mm256_set1_pd(plane.a), b = _mm256_set1_pd(plane.b), cy = _mm256_set1_pd(plane.c * y);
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
      const __m128i stored = LoadDepth4(row + k);
      passing &= LaneBits(Compare4(s.zFunc, value, stored));
      if (s.zWrite && passing != 0) WriteDepth4(row + k, passing, value, stored);
    }
    pass |= static_cast<uint64_t>(passing) << k;
  }
  *done = k;
  return pass;
}

// The bits of PassMask's alphas outside the range, eight a step; answers
// how many pixels it did.
LAYER_AVX2 int OutsideAvx2(const AlphaRange& range, const uint32_t* argb, int n, uint64_t* outside) {
  const __m256i lo = _mm256_set1_epi32(range.lo), hi = _mm256_set1_epi32(range.hi);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i a = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k)), 24);
    const __m256i out = _mm256_or_si256(_mm256_cmpgt_epi32(lo, a), _mm256_cmpgt_epi32(a, hi));
    *outside |= static_cast<uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(out))) << k;
  }
  return k;
}

}  // namespace

bool DepthPasses(const PixelState& s, int x, int y, double z) {
  if (!(z >= 0.0 && z <= 1.0)) return false;
  if (s.depth != nullptr && s.zTest) {
    const uint32_t value = static_cast<uint32_t>(z * s.depth->depthMax + 0.5);
    return s.depth->ShortDepth() ? TestDepth(s.zFunc, s.zWrite, s.depth->DepthAt<uint16_t>(x, y), value)
                                 : TestDepth(s.zFunc, s.zWrite, s.depth->DepthAt<uint32_t>(x, y), value);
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
  int k = Avx2Steps() ? OutsideAvx2(range, argb, n, &outside) : 0;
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
  const uint32_t depth = static_cast<uint32_t>(z * s.depth->depthMax + 0.5);
  int k = 0;
  const uint64_t pass =
      s.depth->ShortDepth()
          ? TestRow(s, s.depth->DepthAt<uint16_t>(start, y), depth, avx2_, n, candidates, &k)
          : TestRow(s, s.depth->DepthAt<uint32_t>(start, y), depth, avx2_, n, candidates, &k);
  return pass | RunPixels(y, start, k, n, candidates);
}

// Four pixels a step in double lanes: the plane, the float rounding, the
// range and the value as DepthPasses has them (no fused multiply-add).
uint64_t DepthTest::RunPlane(int y, int start, int n, uint64_t candidates) const {
  const PixelState& s = *state_;
  const Plane plane{a_, b_, c_};
  int k = 0;
  uint64_t pass;
  if (s.depth != nullptr && s.zTest && s.depth->ShortDepth()) {
    pass = PlaneAvx2(s, plane, y, start, n, candidates, s.depth->DepthAt<uint16_t>(start, y), &k);
  } else if (s.depth != nullptr && s.zTest) {
    pass = PlaneAvx2(s, plane, y, start, n, candidates, s.depth->DepthAt<uint32_t>(start, y), &k);
  } else {
    pass = PlaneAvx2<uint32_t>(s, plane, y, start, n, candidates, nullptr, &k);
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
