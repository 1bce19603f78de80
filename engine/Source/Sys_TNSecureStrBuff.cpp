#include "Sys_TNSecureStrBuff.h"

#include "Sys_CustomAssert.h"

namespace qvk {

namespace {
// The record never leaves memory, so any values serve. The start value makes
// the key of the empty text 0, so the all-zero record reads as the empty text.
constexpr uint16_t KEY_START = 0xFFFFu;
constexpr uint16_t KEY_MULTIPLIER = 0x9E37u;
constexpr uint8_t SCRAMBLE_OFFSET = 0x3Bu;

template <class T>
int KeyOf(const T* psz, int cchMax) {
  uint16_t fold = KEY_START;
  for (int i = 0; i < cchMax - 1 && psz[i]; ++i) {
    // 8-bit characters take part as signed values.
    const int ch = std::is_same_v<T, char> ? static_cast<signed char>(psz[i]) : static_cast<int>(psz[i]);
    // Multiplied modulo 2^32: high UTF-16 units would overflow an int.
    fold ^= static_cast<uint16_t>(static_cast<uint32_t>(ch + i) * KEY_MULTIPLIER);
  }
  return static_cast<uint16_t>(~fold);
}

uint8_t MaskOf(int key) {
  return static_cast<uint8_t>((key & 0xFF) ^ ((key >> 8) & 0xFF) ^ 0xA5);
}

uint8_t Encode(uint8_t b, int i, uint8_t mask) {
  return static_cast<uint8_t>((static_cast<uint8_t>(b + i) - SCRAMBLE_OFFSET) ^ mask);
}

uint8_t Decode(uint8_t b, int i, uint8_t mask) {
  return static_cast<uint8_t>(static_cast<uint8_t>((b ^ mask) - i) + SCRAMBLE_OFFSET);
}

// Transforms the source bytes into the destination, zeroes the rest and the
// last byte.
int Transform(void* pDst, int nDstBytes, const void* pSrc, int nSrcBytes, int key,
              uint8_t (*fn)(uint8_t, int, uint8_t)) {
  auto* dst = static_cast<uint8_t*>(pDst);
  const auto* src = static_cast<const uint8_t*>(pSrc);
  const uint8_t mask = MaskOf(key);
  for (int i = 0; i < nDstBytes; ++i) dst[i] = (src && i < nSrcBytes) ? fn(src[i], i, mask) : 0;
  dst[nDstBytes - 1] = 0;
  return nDstBytes - 1;
}
}  // namespace

int NSecureStrKey(const char* pszText, int cchMax) {
  NASSERT(pszText != 0);
  return pszText ? KeyOf(pszText, cchMax) : KeyOf("", 0);
}

int NSecureStrKeyW(const char16_t* pszText, int cchMax) {
  NASSERT(pszText != 0);
  return pszText ? KeyOf(pszText, cchMax) : KeyOf(u"", 0);
}

int NSecureStrEncode(void* pDst, int nDstBytes, const void* pSrc, int nSrcBytes, int key) {
  NASSERT(pDst != 0 && nDstBytes > 0 && pSrc != 0 && nSrcBytes > 0);
  NASSERT(nDstBytes >= nSrcBytes);
  if (!pDst || nDstBytes <= 0) return nDstBytes - 1;
  return Transform(pDst, nDstBytes, pSrc, nSrcBytes, key, Encode);
}

int NSecureStrDecode(void* pDst, int nDstBytes, const void* pSrc, int nSrcBytes, int key) {
  NASSERT(pDst != 0 && nDstBytes > 0 && pSrc != 0 && nSrcBytes >= 0);
  NASSERT(nDstBytes >= nSrcBytes);
  if (!pDst || nDstBytes <= 0) return nDstBytes - 1;
  return Transform(pDst, nDstBytes, pSrc, nSrcBytes, key, Decode);
}

}  // namespace qvk
