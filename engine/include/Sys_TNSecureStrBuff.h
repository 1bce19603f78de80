// A text kept scrambled in memory (account names, passwords, character
// names), with a check key of the plain text so that a damaged record reads
// back as nothing rather than as a wrong text.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace qvk {

// The check key of at most cchMax-1 characters of a text (low 16 bits used).
int NSecureStrKey(const char* pszText, int cchMax);
int NSecureStrKeyW(const char16_t* pszText, int cchMax);
// Scramble and unscramble nSrcBytes bytes into nDstBytes bytes; the rest of
// the destination and its last byte become 0. Both return nDstBytes-1.
int NSecureStrEncode(void* pDst, int nDstBytes, const void* pSrc, int nSrcBytes, int key);
int NSecureStrDecode(void* pDst, int nDstBytes, const void* pSrc, int nSrcBytes, int key);

inline int NSecureStrKeyT(const char* psz, int cchMax) {
  return NSecureStrKey(psz, cchMax);
}
inline int NSecureStrKeyT(const char16_t* psz, int cchMax) {
  return NSecureStrKeyW(psz, cchMax);
}

// N characters of capacity: at most N-1 are stored.
template <int N, class TChar = char>
struct TNSecureStrBuff {
  static_assert(N > 1 && N < 0x10000, "capacity");
  static_assert(std::is_same_v<TChar, char> || std::is_same_v<TChar, char16_t>, "text form");

  uint16_t m_usKey = 0;
  uint16_t m_usLength = 0;
  TChar m_abyText[N] = {};

  // Stores a text (cut to N-1 characters); returns the stored length.
  int SetString(const TChar* pszText) {
    *this = TNSecureStrBuff{};
    if (!pszText || !*pszText) return 0;
    const size_t len = std::char_traits<TChar>::length(pszText);
    m_usKey = static_cast<uint16_t>(NSecureStrKeyT(pszText, N));
    NSecureStrEncode(m_abyText, static_cast<int>(sizeof m_abyText), pszText,
                     static_cast<int>(len * sizeof(TChar)), m_usKey);
    m_usLength = static_cast<uint16_t>(len < N - 1 ? len : N - 1);
    return m_usLength;
  }

  // Writes the plain text; its length, or -1 (and an empty text) for a
  // buffer of fewer than N characters or a damaged record.
  int GetString(TChar* pOut, int cchOut) const {
    if (!pOut || cchOut < 1) return -1;
    if (cchOut < N || m_usLength >= N) {
      pOut[0] = 0;
      return -1;
    }
    NSecureStrDecode(pOut, cchOut * static_cast<int>(sizeof(TChar)), m_abyText,
                     m_usLength * static_cast<int>(sizeof(TChar)), m_usKey);
    const size_t len = std::char_traits<TChar>::length(pOut);
    if (static_cast<uint16_t>(NSecureStrKeyT(pOut, N)) != m_usKey || len != m_usLength) {
      pOut[0] = 0;
      return -1;
    }
    return m_usLength;
  }
};

}  // namespace qvk
