/*
 * Turns the two lottery messages into lottery records. Both readers bound the entry count with
 * EntriesIn, fill the common fields with MakeLot and list the given party members as not chosen;
 * ReadLotList then lays the choices in the message over that list. The item and word fields sit at
 * different offsets in the two messages, so the readers tell MakeLot where to look.
 */
#include "LotMessages.h"

#include "CLotItemListCl.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <algorithm>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr size_t kStartEntries = 40;
constexpr size_t kStartEntry = 16;
constexpr size_t kListEntries = 36;
constexpr size_t kListEntry = 88;
constexpr size_t kListMembers = 24;
constexpr size_t kListMember = 16;
constexpr size_t kListMemberMax = 4;

// At most the entries that lie inside the message.
size_t EntriesIn(const uint8_t* pMsg, size_t uSize, size_t uCountAt, size_t uFirst, size_t uWidth) {
  // Keeps the unsigned subtraction from wrapping and the count word, which ends where the entries
  // begin, inside the message. With 100 bytes, entries from 40 and a width of 16, at most 60 / 16
  // = 3 are read.
  if (uSize < uFirst) return 0;
  return std::min<size_t>(NGetLE32(pMsg + uCountAt), (uSize - uFirst) / uWidth);
}

CLotItemCl MakeLot(const uint8_t* pEntry, uint32_t dwWordC, size_t uItemAt, size_t uWordBAt) {
  CLotItemCl lot;
  lot.m_dwNumber = NGetLE32(pEntry);
  lot.m_dwArrival = timeGetTime();
  lot.m_dwWordA = NGetLE32(pEntry + 4);
  lot.m_dwItemId = NGetLE32(pEntry + uItemAt);
  lot.m_dwWordB = NGetLE32(pEntry + uWordBAt);
  lot.m_dwWordC = dwWordC;
  return lot;
}

}  // namespace

std::vector<CLotItemCl> ReadLotStart(const uint8_t* pMsg, size_t uSize, const std::vector<uint64_t>& memberIds) {
  std::vector<CLotItemCl> lots;
  const size_t uCount = EntriesIn(pMsg, uSize, 36, kStartEntries, kStartEntry);
  for (size_t i = 0; i < uCount; ++i) {
    lots.push_back(MakeLot(pMsg + kStartEntries + kStartEntry * i, NGetLE32(pMsg + 32), 8, 12));
    for (uint64_t qwId : memberIds) lots.back().m_Entries.push_back({qwId, CLotItemCl::kNotChosen});
  }
  return lots;
}

std::vector<CLotItemCl> ReadLotList(const uint8_t* pMsg, size_t uSize, const std::vector<uint64_t>& memberIds,
                                    uint64_t qwOwnId) {
  std::vector<CLotItemCl> lots;
  const size_t uCount = EntriesIn(pMsg, uSize, 32, kListEntries, kListEntry);
  for (size_t i = 0; i < uCount; ++i) {
    const uint8_t* pEntry = pMsg + kListEntries + kListEntry * i;
    CLotItemCl& lot = lots.emplace_back(MakeLot(pEntry, NGetLE32(pMsg + 24), 12, 16));
    for (uint64_t qwId : memberIds) lot.m_Entries.push_back({qwId, CLotItemCl::kNotChosen});
    for (size_t m = 0; m < kListMemberMax; ++m) {
      const uint8_t* pMember = pEntry + kListMembers + kListMember * m;
      const uint64_t qwId = NGetLE64(pMember);
      // The member slots are filled from the front, and the first id of 0 ends them.
      if (qwId == 0) break;
      const int32_t nValue = static_cast<int32_t>(NGetLE32(pMember + 8));
      t_LotEntry* pFound = CLotItemListCl::FindEntry(lot, qwId);
      // A member the party list lacks is added so that its choice is kept. The pointer is used at
      // once, since a later emplace_back may move the entries.
      if (pFound == nullptr) pFound = &lot.m_Entries.emplace_back(t_LotEntry{qwId, CLotItemCl::kNotChosen});
      pFound->m_nValue = nValue;
      // An own entry that still says not chosen leaves the lottery unanswered.
      if (qwId == qwOwnId && nValue != CLotItemCl::kNotChosen) {
        lot.m_byAnswered = 1;
        lot.m_byPassed = nValue == CLotItemCl::kPassed ? 1 : 0;
      }
    }
  }
  return lots;
}
