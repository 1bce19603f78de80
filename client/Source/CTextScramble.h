// The program's own scrambled form of wide text: every UTF-16 unit combined
// with one fixed 16-bit mask by exclusive-or, so that the NG words never lie
// in memory as readable text. Scrambling twice gives the plain text back.
// The mask is 0xFFFF: only the noncharacters U+FFFF and U+FFFE become the
// units 0 and 1 that the filter gives meaning to.
#pragma once

#include <cstdint>
#include <string>

class CTextScramble {
 public:
  static constexpr char16_t kMask = 0xFFFF;

  virtual ~CTextScramble() = default;

  // The text in the other form into out: its unit count, -1 for a null text
  // (out then stays as it was).
  static int Scramble(std::u16string& out, const char16_t* pszText);
  // True when the SHA-1 of the first nSize bytes of the data equals the 20
  // expected bytes; false for null data, a negative size or a null digest.
  static bool CheckDigest(const void* pData, int nSize, const uint8_t* pExpected);
};
