/*
 * Flips wide text between its plain and masked form, and compares data with a known SHA-1 digest.
 */
#include "CTextScramble.h"

#include <Sys_NSha1.h>

#include <cstring>

int CTextScramble::Scramble(std::u16string& out, const char16_t* pszText) {
  if (!pszText) return -1;
  // The text must not lie in out's own buffer, because this clears it before the text is read.
  out.clear();
  // For example 'A', 0x0041, becomes 0xFFBE, and a second pass turns it back.
  for (const char16_t* p = pszText; *p; ++p) out += static_cast<char16_t>(*p ^ kMask);
  return static_cast<int>(out.size());
}

bool CTextScramble::CheckDigest(const void* pData, int nSize, const uint8_t* pExpected) {
  if (!pData || nSize < 0 || !pExpected) return false;
  qvk::t_NSha1Context context;
  uint8_t digest[qvk::NSHA1_DIGEST_SIZE];
  // The steps stop at the first failure, and the digest is compared only when all three succeeded.
  const bool ok = qvk::NSha1Reset(&context) == qvk::NSHA1_SUCCESS &&
                  qvk::NSha1Input(&context, pData, static_cast<uint32_t>(nSize)) == qvk::NSHA1_SUCCESS &&
                  qvk::NSha1Result(&context, digest) == qvk::NSHA1_SUCCESS;
  qvk::NSha1Reset(&context);
  return ok && std::memcmp(digest, pExpected, sizeof digest) == 0;
}
