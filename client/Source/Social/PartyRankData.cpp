/*
 * Reads the members' looks out of the rank data message into one record for each entry.
 */
#include "PartyRankData.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace {

constexpr size_t kCountAt = 29, kEntriesAt = 32, kEntrySize = 160;
constexpr size_t kKindAt = 8, kPartsAt = 32;

}  // namespace

std::vector<t_RankLook> ReadRankData(const uint8_t* pMsg, size_t uSize) {
  std::vector<t_RankLook> looks;
  // Keeps the count byte inside the message and the subtraction below from wrapping. A 400-byte
  // message has room for (400 - 32) / 160 = 2 entries, even if its count says 5.
  if (pMsg == nullptr || uSize < kEntriesAt) return looks;
  // The count is the server's; only entries inside the message are read.
  const size_t uCount = std::min<size_t>(pMsg[kCountAt], (uSize - kEntriesAt) / kEntrySize);
  for (size_t i = 0; i < uCount; ++i) {
    const uint8_t* pEntry = pMsg + kEntriesAt + i * kEntrySize;
    t_RankLook& look = looks.emplace_back();
    look.m_qwId = qvk::NGetLE64(pEntry);
    for (size_t w = 0; w < 6; ++w) look.m_adwKind[w] = qvk::NGetLE32(pEntry + kKindAt + 4 * w);
    // These 32 words from offset 32 end exactly at the entry's 160 bytes.
    for (size_t w = 0; w < 32; ++w) look.m_adwParts[w] = qvk::NGetLE32(pEntry + kPartsAt + 4 * w);
  }
  return looks;
}
