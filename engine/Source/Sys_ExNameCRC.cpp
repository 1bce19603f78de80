#include "Sys_ExNameCRC.h"

#include <array>
#include <bit>
#include <cstring>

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

}  // namespace

const uint32_t* NGetCRCTable() {
  return kTables[0].data();
}

uint32_t NUpdateCRC(uint32_t value, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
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
