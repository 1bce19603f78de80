#include "PassMasks.h"

#include <algorithm>
#include <cstdint>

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

// One value against a row's stored 32-bit depths, eight a step, written
// where it passes when write: the passing pixels of the candidates up to the
// last whole step, and in *done how far that is.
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
      // A whole store, not a masked one, which some processors take slowly.
      const __m256i take =
          _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(passing)), bits), bits);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + k), _mm256_blendv_epi8(stored, v, take));
    }
    pass |= static_cast<uint64_t>(passing) << k;
  }
  *done = k;
  return pass;
}

// Unsigned compare of sixteen 16-bit lanes, the function fixed: all ones in
// a lane that passes.
template <DWORD kFunc>
LAYER_AVX2 inline __m256i Compare16(__m256i value, __m256i stored) {
  const __m256i all = _mm256_set1_epi32(-1);
  if constexpr (kFunc == D3DCMP_NEVER) return _mm256_setzero_si256();
  if constexpr (kFunc == D3DCMP_LESS)
    return _mm256_xor_si256(_mm256_cmpeq_epi16(_mm256_max_epu16(value, stored), value), all);
  if constexpr (kFunc == D3DCMP_EQUAL) return _mm256_cmpeq_epi16(value, stored);
  if constexpr (kFunc == D3DCMP_LESSEQUAL) return _mm256_cmpeq_epi16(_mm256_max_epu16(value, stored), stored);
  if constexpr (kFunc == D3DCMP_GREATER)
    return _mm256_xor_si256(_mm256_cmpeq_epi16(_mm256_max_epu16(value, stored), stored), all);
  if constexpr (kFunc == D3DCMP_NOTEQUAL) return _mm256_xor_si256(_mm256_cmpeq_epi16(value, stored), all);
  if constexpr (kFunc == D3DCMP_GREATEREQUAL)
    return _mm256_cmpeq_epi16(_mm256_max_epu16(value, stored), value);
  return all;
}

// Bit i set when 16-bit lane i of mask is all ones.
LAYER_AVX2 inline unsigned Bits16(__m256i mask) {
  const __m128i bytes = _mm_packs_epi16(_mm256_castsi256_si128(mask), _mm256_extracti128_si256(mask, 1));
  return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

// All ones in the 16-bit lanes whose bit is set in lanes.
LAYER_AVX2 inline __m256i LaneMask16(unsigned lanes) {
  const __m256i bits = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384,
                                         static_cast<int16_t>(0x8000));
  return _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(lanes)), bits), bits);
}

// The Z test of sixteen 16-bit depths against value in every lane: the
// pixels of lanes (bit i: lane i) that pass, their depths written when write.
template <DWORD kFunc>
LAYER_AVX2 inline unsigned Step16(uint16_t* at, __m256i value, unsigned lanes, bool write) {
  const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i passes = Compare16<kFunc>(value, stored);
  if (!write) return lanes & Bits16(passes);
  const __m256i take = _mm256_and_si256(passes, LaneMask16(lanes));
  const unsigned passing = Bits16(take);
  if (passing != 0)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_blendv_epi8(stored, value, take));
  return passing;
}

// RowAvx2 of a 16-bit Z buffer, sixteen a step in 16-bit lanes, to the end
// of the row: the last part step goes through a copy of its depths.
template <DWORD kFunc>
LAYER_AVX2 uint64_t Row16Avx2(uint16_t* row, uint32_t value, bool write, int n, uint64_t candidates) {
  if constexpr (kFunc == D3DCMP_NEVER) return 0;
  if (kFunc == D3DCMP_ALWAYS && !write) return candidates;
  const __m256i v = _mm256_set1_epi16(static_cast<int16_t>(value));
  uint64_t pass = 0;
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    const unsigned lanes = static_cast<unsigned>(candidates >> k) & 0xFFFFu;
    if (lanes != 0) pass |= static_cast<uint64_t>(Step16<kFunc>(row + k, v, lanes, write)) << k;
  }
  if (k == n) return pass;
  const unsigned lanes = static_cast<unsigned>(candidates >> k);
  if (lanes == 0) return pass;
  uint16_t part[16] = {};
  std::copy_n(row + k, n - k, part);
  const unsigned passing = Step16<kFunc>(part, v, lanes, write);
  if (write && passing != 0) std::copy_n(part, n - k, row + k);
  return pass | static_cast<uint64_t>(passing) << k;
}

// By function, as kRowsAvx2.
constexpr DepthTest::Row16Function kRows16Avx2[] = {
    Row16Avx2<D3DCMP_NEVER>,        Row16Avx2<D3DCMP_LESS>,    Row16Avx2<D3DCMP_EQUAL>,
    Row16Avx2<D3DCMP_LESSEQUAL>,    Row16Avx2<D3DCMP_GREATER>, Row16Avx2<D3DCMP_NOTEQUAL>,
    Row16Avx2<D3DCMP_GREATEREQUAL>, Row16Avx2<D3DCMP_ALWAYS>};

using RowFunction = uint64_t (*)(uint32_t*, uint32_t, bool, int, uint64_t, int*);
// By function, from D3DCMP_NEVER (1) to D3DCMP_ALWAYS (8); draws with
// others are refused before they reach the rasteriser.
constexpr RowFunction kRowsAvx2[] = {RowAvx2<D3DCMP_NEVER>,        RowAvx2<D3DCMP_LESS>,
                                     RowAvx2<D3DCMP_EQUAL>,        RowAvx2<D3DCMP_LESSEQUAL>,
                                     RowAvx2<D3DCMP_GREATER>,      RowAvx2<D3DCMP_NOTEQUAL>,
                                     RowAvx2<D3DCMP_GREATEREQUAL>, RowAvx2<D3DCMP_ALWAYS>};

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
  if constexpr (sizeof(T) == 4) {
    if (avx2) pass = kRowsAvx2[s.zFunc - D3DCMP_NEVER](row, depth, s.zWrite, n, candidates, done);
  }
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

// The alpha test of a range lo..hi holding some but not all alphas, by one
// signed compare a pixel: with u = (alpha - lo) mod 256, argb + bias read as
// signed is (u - 128) 2^24 plus the colour bits, below limit exactly when
// u <= hi - lo.
struct InsideTest {
  explicit InsideTest(const AlphaRange& range)
      : bias(static_cast<uint32_t>(128 - range.lo) << 24),
        limit((range.hi - range.lo + 1 - 128) * (1 << 24)) {}
  bool Inside(uint32_t argb) const { return static_cast<int32_t>(argb + bias) < limit; }
  // The bits of the pixels inside from k on, one at a time.
  uint64_t From(const uint32_t* argb, int k, int n) const {
    uint64_t inside = 0;
    for (; k < n; ++k) inside |= static_cast<uint64_t>(Inside(argb[k])) << k;
    return inside;
  }
  uint32_t bias;
  int32_t limit;
};

// The bits of the pixels inside, eight a step and then one at a time.
LAYER_AVX2 uint64_t InsideAvx2(const InsideTest& test, const uint32_t* argb, int n) {
  const __m256i bias = _mm256_set1_epi32(static_cast<int32_t>(test.bias)),
                limit = _mm256_set1_epi32(test.limit);
  uint64_t inside = 0;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i v = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + k)), bias);
    inside |= static_cast<uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, v))))
              << k;
  }
  return inside | test.From(argb, k, n);
}

// The bits of the pixels inside, four a step and then one at a time.
uint64_t InsideSse2(const InsideTest& test, const uint32_t* argb, int n) {
  const __m128i bias = _mm_set1_epi32(static_cast<int32_t>(test.bias)), limit = _mm_set1_epi32(test.limit);
  uint64_t inside = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i v = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + k)), bias);
    inside |= static_cast<uint64_t>(LaneBits(_mm_cmpgt_epi32(limit, v))) << k;
  }
  return inside | test.From(argb, k, n);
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
  thread_local DWORD t_func = D3DCMP_ALWAYS;
  thread_local uint32_t t_reference = 0;
  thread_local AlphaRange t_range{};
  thread_local bool t_valid = false;
  if (!t_valid || func != t_func || reference != t_reference) {
    bool pass[256];
    for (uint32_t v = 0; v < 256; ++v) pass[v] = Compare(func, v, reference);
    t_range = RangeOf(pass, true);
    // Passing alphas with a gap: the failing ones form the range.
    for (int32_t v = t_range.lo; v <= t_range.hi; ++v) {
      if (!pass[v]) {
        t_range = RangeOf(pass, false);
        break;
      }
    }
    t_func = func;
    t_reference = reference;
    t_valid = true;
  }
  return &t_range;
}

uint64_t PassMask(const AlphaRange& range, const uint32_t* argb, int n) {
  const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
  // An empty or a full range needs no alphas.
  uint64_t inside = 0;
  if (range.lo == 0 && range.hi == 255) {
    inside = all;
  } else if (range.lo <= range.hi) {
    const InsideTest test(range);
    inside = Avx2Steps() ? InsideAvx2(test, argb, n) : InsideSse2(test, argb, n);
  }
  return (range.invert ? ~inside : inside) & all;
}

void DepthTest::Prepare(const PixelState& state, double a, double b, double c, bool avx2) {
  state_ = &state;
  a_ = a;
  b_ = b;
  c_ = c;
  avx2_ = avx2;
  const bool short16 = state.depth != nullptr && state.zTest && state.depth->ShortDepth();
  row16_ = avx2 && short16 ? kRows16Avx2[state.zFunc - D3DCMP_NEVER] : nullptr;
  // c y is a zero when c is: every row has row 0's value.
  constant_ = b == 0.0 && c == 0.0;
  if (constant_) value_ = RowValue(0);
}

uint64_t DepthTest::Run(int y, int start, int n, uint64_t candidates) const {
  FetchNextRow(y, start, n);
  if (b_ == 0.0) return RunRow(y, start, n, candidates);
  return avx2_ ? RunPlane(y, start, n, candidates) : RunPixels(y, start, 0, n, candidates);
}

// b x is a zero, which changes no sum but a zero's sign, and neither the
// range nor the value sees that.
int64_t DepthTest::RowValue(int y) const {
  const double z = static_cast<float>(a_ + c_ * y);
  if (!(z >= 0.0 && z <= 1.0)) return -1;
  const Image* depth = state_->depth;
  return depth != nullptr ? static_cast<uint32_t>(z * depth->depthMax + 0.5) : 0;
}

uint64_t DepthTest::RunRow(int y, int start, int n, uint64_t candidates) const {
  const PixelState& s = *state_;
  const int64_t value = constant_ ? value_ : RowValue(y);
  if (value < 0) return 0;
  if (s.depth == nullptr || !s.zTest) return candidates;
  const auto depth = static_cast<uint32_t>(value);
  if (row16_ != nullptr) return row16_(s.depth->DepthAt<uint16_t>(start, y), depth, s.zWrite, n, candidates);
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

// Spans run down the rows, and the Z buffer is too large to stay in the
// caches between passes over the screen: its next row is asked for early.
void DepthTest::FetchNextRow(int y, int start, int n) const {
  Image* depth = state_->depth;
  if (depth == nullptr || !state_->zTest || y + 1 >= static_cast<int>(depth->height)) return;
  const bool short16 = depth->ShortDepth();
  const size_t size = short16 ? 2 : 4;
  const void* at = short16 ? static_cast<void*>(depth->DepthAt<uint16_t>(start, y + 1))
                           : static_cast<void*>(depth->DepthAt<uint32_t>(start, y + 1));
  const char* next = static_cast<const char*>(at);
  for (size_t b = 0; b < size * n; b += 64) _mm_prefetch(next + b, _MM_HINT_T0);
  _mm_prefetch(next + size * n - 1, _MM_HINT_T0);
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
