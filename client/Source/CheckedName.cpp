/*
 * Decodes a protected name and accepts it only when the key worked out again from the decoded text
 * and the text's length both match the record.
 */
#include "CheckedName.h"

#include <Net_LeBytes.h>
#include <Sys_TNSecureStrBuff.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kNameWindow = 32;

}  // namespace

int CopyWStrBounded(char16_t* pDst, int nCapacity, const uint8_t* pSrc, int nCount, uint16_t ushKey) {
  if (pDst == nullptr || nCapacity < 1) return 0;
  // One place is kept for the terminator, and a negative count becomes 0.
  const int nTake = std::clamp(nCount, 0, nCapacity - 1);
  qvk::NSecureStrDecode(pDst, nCapacity * 2, pSrc, nTake * 2, ushKey);
  pDst[nCapacity - 1] = 0;
  return static_cast<int>(std::char_traits<char16_t>::length(pDst));
}

int ReadCheckedName(const uint8_t* pRecord, char16_t* pDst, int nCapacity) {
  if (pDst == nullptr || nCapacity <= 0) return -1;
  pDst[0] = 0;
  const uint16_t ushKey = qvk::NGetLE16(pRecord);
  const int nLength = qvk::NGetLE16(pRecord + 2);
  // The key is worked out below with a 32-character window on pDst, so a smaller buffer is refused
  // first.
  if (nCapacity < kNameWindow || nLength >= kNameWindow) return -1;
  const int nDecoded = CopyWStrBounded(pDst, nCapacity, pRecord + 4, nLength, ushKey);
  // A NUL inside the name shortens nDecoded: a length of 5 with a NUL in third place decodes to 2
  // and fails.
  if (static_cast<uint16_t>(qvk::NSecureStrKeyW(pDst, kNameWindow)) != ushKey || nDecoded != nLength) {
    pDst[0] = 0;
    return -1;
  }
  return nLength;
}
