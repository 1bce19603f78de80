// Blowfish (16 rounds, P-array and S-boxes from the digits of pi) in
// electronic-codebook order without padding. A block's halves are stored as
// little-endian words: left = bytes 0-3, right = bytes 4-7. One object holds
// one key.
#pragma once

#include <cstdint>
#include <memory>

namespace qvk {

class CNBlowFish {
 public:
  CNBlowFish();
  ~CNBlowFish();

  // Key schedule over the string's bytes without its terminator; false for a
  // null or empty string.
  bool SetKeyString(const char* pszKey);
  // Key schedule over nKeybytes bytes taken cyclically; false for a null key
  // or a length below 1.
  bool SetKey(const void* key, int nKeybytes);
  // Deciphers whole 8-byte blocks; pDst may be pSrc. False for null buffers,
  // a size that is not a multiple of 8 or a destination smaller than the source.
  bool Decrypt(void* pDst, uint32_t nDstSize, const void* pSrc, uint32_t nSrcSize) const;
  // The inverse of Decrypt, under the same rules, for the tools and tests
  // that make enciphered files.
  bool Encrypt(void* pDst, uint32_t nDstSize, const void* pSrc, uint32_t nSrcSize) const;

  // The length rounded up to whole 8-byte blocks.
  static uint32_t AlignSize(uint32_t length) { return (length + 7) & ~7u; }

  // One block as its two halves.
  void EncipherBlock(uint32_t& left, uint32_t& right) const;
  void DecipherBlock(uint32_t& left, uint32_t& right) const;

 private:
  template <bool kEncipher>
  bool Transform(void* pDst, uint32_t nDstSize, const void* pSrc, uint32_t nSrcSize) const;

  std::unique_ptr<uint32_t[]> m_pP;  // 18 words
  std::unique_ptr<uint32_t[]> m_pS;  // four S-boxes of 256 words
};

}  // namespace qvk
