#include "Sys_ExNameCRC.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr uint32_t kMaxNameChars = 100000;

// Row 0 is the byte table; row k advances a byte by k more zero bytes, so
// that kFold bytes are folded in at a time, each through its own row.
constexpr size_t kFold = 16;
using CrcTables = std::array<std::array<uint32_t, 256>, kFold>;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i;
    for (int bit = 0; bit < 8; ++bit) v = (v >> 1) ^ ((v & 1) ? kPolynomial : 0);
    t[0][i] = v;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (size_t k = 1; k < kFold; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
  return t;
}

constexpr CrcTables kTables = MakeTables();
static_assert(std::endian::native == std::endian::little, "the fold reads a little-endian word");

uint32_t UpdateByte(uint32_t value, uint8_t byte) {
  return (value >> 8) ^ kTables[0][(value ^ byte) & 0xFF];
}

// The table path: kFold bytes at a time, then byte by byte.
uint32_t TableUpdate(uint32_t value, const uint8_t* p, size_t size) {
  for (; size >= kFold; p += kFold, size -= kFold) {
    uint32_t first;
    std::memcpy(&first, p, 4);
    first ^= value;
    value = 0;
    for (size_t j = 0; j < 4; ++j) value ^= kTables[kFold - 1 - j][(first >> (8 * j)) & 0xFF];
    for (size_t j = 4; j < kFold; ++j) value ^= kTables[kFold - 1 - j][p[j]];
  }
  for (; size; --size) value = UpdateByte(value, *p++);
  return value;
}

using UpdateFn = uint32_t (*)(uint32_t value, const uint8_t* p, size_t size);

#if defined(__x86_64__)
// Carry-less multiplication folds 16-byte lanes forward across the input;
// the folded lane then has the same remainder as the bytes it stands for, so
// the table path finishes it and the tail.
constexpr size_t kLane = 16;
constexpr size_t kLanes = 4;
constexpr size_t kMinFold = 2 * kLanes * kLane;

// Folding a lane n bytes forward: its low half times x^(8n+32) mod P, its
// high half times x^(8n-32) mod P, both bit-reflected and shifted left by
// one, for n = 64 (four lanes) and 16 (one lane).
constexpr uint64_t kFold64Lo = 0x154442BD4ull, kFold64Hi = 0x1C6E41596ull;
constexpr uint64_t kFold16Lo = 0x1751997D0ull, kFold16Hi = 0x0CCAA009Eull;

[[gnu::target("pclmul,sse4.1")]] inline __m128i FoldLane(__m128i lane, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

[[gnu::target("pclmul,sse4.1")]] inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

[[gnu::target("pclmul,sse4.1")]] uint32_t ClmulUpdate(uint32_t value, const uint8_t* p, size_t size) {
  if (size < kMinFold) return TableUpdate(value, p, size);
  __m128i lane[kLanes];
  for (size_t i = 0; i < kLanes; ++i) lane[i] = Load(p + i * kLane);
  lane[0] = _mm_xor_si128(lane[0], _mm_cvtsi32_si128(static_cast<int>(value)));
  p += kLanes * kLane;
  size -= kLanes * kLane;
  const __m128i k64 = _mm_set_epi64x(static_cast<int64_t>(kFold64Hi), static_cast<int64_t>(kFold64Lo));
  for (; size >= kLanes * kLane; p += kLanes * kLane, size -= kLanes * kLane) {
    for (size_t i = 0; i < kLanes; ++i) lane[i] = FoldLane(lane[i], k64, Load(p + i * kLane));
  }
  const __m128i k16 = _mm_set_epi64x(static_cast<int64_t>(kFold16Hi), static_cast<int64_t>(kFold16Lo));
  __m128i acc = lane[0];
  for (size_t i = 1; i < kLanes; ++i) acc = FoldLane(acc, k16, lane[i]);
  for (; size >= kLane; p += kLane, size -= kLane) acc = FoldLane(acc, k16, Load(p));
  uint8_t folded[kLane];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), acc);
  return TableUpdate(TableUpdate(0, folded, kLane), p, size);
}

bool HasClmul() {
  unsigned a, b, c, d;
  return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_PCLMUL) && (c & bit_SSE4_1);
}
#else
bool HasClmul() {
  return false;
}
UpdateFn ClmulUpdate = TableUpdate;
#endif

UpdateFn& Update() {
  static UpdateFn s_update = HasClmul() ? ClmulUpdate : TableUpdate;
  return s_update;
}

}  // namespace

const uint32_t* NGetCRCTable() {
  return kTables[0].data();
}

uint32_t NUpdateCRC(uint32_t value, const void* data, size_t size) {
  return Update()(value, static_cast<const uint8_t*>(data), size);
}

bool NCrcUseInstructions(bool use) {
  Update() = use && HasClmul() ? ClmulUpdate : TableUpdate;
  return Update() != TableUpdate;
}

}  // namespace qvk

uint32_t CalcCRCHashVal(const char* pszName) {
  NASSERT(pszName != 0);
  if (!pszName) return 0;
  uint32_t value = 0;
  for (uint32_t count = 0; pszName[count] != '\0'; ++count) {
    if (count == qvk::kMaxNameChars) {
      NASSERT_FAIL("無限ループの可能性: CalcCRCHashVal");
      break;
    }
    value = qvk::UpdateByte(value, static_cast<uint8_t>(pszName[count]));
  }
  return value;
}

uint32_t CalcCRCDataVal(const void* data, uint32_t size) {
  NASSERT(size < 0x1000000);
  if (size == 0) return 0;
  return qvk::NUpdateCRC(0, data, size);
}
