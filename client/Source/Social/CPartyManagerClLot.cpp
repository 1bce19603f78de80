// The own party's loot lotteries: the server's openings, choices, closings
// and full lists, and the own choices (261).
#include "CPartyManagerCl.h"

#include "CActorCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <algorithm>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr uint16_t kTypeLotReq = 261;
constexpr size_t kStartEntries = 40;
constexpr size_t kStartEntry = 16;
constexpr size_t kCloseSize = 52;
constexpr size_t kMemberSize = 44;
constexpr size_t kListEntries = 36;
constexpr size_t kListEntry = 88;
constexpr size_t kListMembers = 24;
constexpr size_t kListMember = 16;
constexpr size_t kListMemberMax = 4;

// At most the entries that lie inside the message.
size_t EntriesIn(const uint8_t* pMsg, size_t uSize, size_t uCountAt, size_t uFirst, size_t uWidth) {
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

bool CPartyManagerCl::IsOwnPartyAt(const uint8_t* pMsg, size_t uSize, size_t uAt) const {
  const CActorCl* pOwn = GsOwnActor();
  return uSize >= uAt + 4 && pOwn != nullptr && pOwn->m_dwPartyId != 0 && pOwn->m_dwPartyId == NGetLE32(pMsg + uAt);
}

std::u16string CPartyManagerCl::OwnMemberName(uint64_t qwId) const {
  const CPartyDataCl* pParty = OwnParty();
  const CPartyMemberCl* pMember = pParty != nullptr && qwId != 0 ? pParty->FindMember(qwId) : nullptr;
  return pMember != nullptr ? pMember->m_Name : u"";
}

void CPartyManagerCl::OnLotStart(const uint8_t* pMsg, size_t uSize) {
  if (!IsOwnPartyAt(pMsg, uSize, 28) || uSize < kStartEntries) return;
  const size_t uCount = EntriesIn(pMsg, uSize, 36, kStartEntries, kStartEntry);
  for (size_t i = 0; i < uCount; ++i) {
    CLotItemCl lot = MakeLot(pMsg + kStartEntries + kStartEntry * i, NGetLE32(pMsg + 32), 8, 12);
    for (uint64_t qwId : m_Lots.MemberIds()) lot.m_Entries.push_back({qwId, CLotItemCl::kNotChosen});
    m_Lots.AddLottery(lot, true);
  }
}

void CPartyManagerCl::OnLotClose(const uint8_t* pMsg, size_t uSize) {
  if (!IsOwnPartyAt(pMsg, uSize, 24) || uSize < kCloseSize) return;
  m_Lots.Close(NGetLE32(pMsg + 28), OwnMemberName(NGetLE64(pMsg + 32)), static_cast<int32_t>(NGetLE32(pMsg + 48)));
}

void CPartyManagerCl::OnLotMember(const uint8_t* pMsg, size_t uSize) {
  if (!IsOwnPartyAt(pMsg, uSize, 24) || uSize < kMemberSize) return;
  const uint64_t qwId = NGetLE64(pMsg + 28);
  m_Lots.SetMemberValue(NGetLE32(pMsg + 36), qwId, OwnMemberName(qwId), static_cast<int32_t>(NGetLE32(pMsg + 40)));
}

void CPartyManagerCl::OnLotList(const uint8_t* pMsg, size_t uSize) {
  if (!IsOwnPartyAt(pMsg, uSize, 28) || uSize < kListEntries) return;
  const uint64_t qwOwn = GsOwnActor()->m_qwUid;
  m_Lots.Clear();
  const size_t uCount = EntriesIn(pMsg, uSize, 32, kListEntries, kListEntry);
  for (size_t i = 0; i < uCount; ++i) {
    const uint8_t* pEntry = pMsg + kListEntries + kListEntry * i;
    CLotItemCl lot = MakeLot(pEntry, NGetLE32(pMsg + 24), 12, 16);
    for (uint64_t qwId : m_Lots.MemberIds()) lot.m_Entries.push_back({qwId, CLotItemCl::kNotChosen});
    for (size_t m = 0; m < kListMemberMax; ++m) {
      const uint8_t* pMember = pEntry + kListMembers + kListMember * m;
      const uint64_t qwId = NGetLE64(pMember);
      if (qwId == 0) break;
      const int32_t nValue = static_cast<int32_t>(NGetLE32(pMember + 8));
      t_LotEntry* pFound = CLotItemListCl::FindEntry(lot, qwId);
      if (pFound == nullptr) pFound = &lot.m_Entries.emplace_back(t_LotEntry{qwId, CLotItemCl::kNotChosen});
      pFound->m_nValue = nValue;
      if (qwId == qwOwn && nValue != CLotItemCl::kNotChosen) {
        lot.m_byAnswered = 1;
        lot.m_byPassed = nValue == CLotItemCl::kPassed ? 1 : 0;
      }
    }
    m_Lots.AddLottery(lot, false);
  }
}

bool CPartyManagerCl::SendLotReq(uint32_t dwNumber, bool bPass, bool bAll) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || pOwn->m_dwPartyId == 0 || m_Lots.CountOpen() <= 0) return false;
  // A join of an answered lottery, and a second pass, are not sent.
  const auto skip = [bPass](const CLotItemCl& lot) { return lot.m_byAnswered != 0 && (!bPass || lot.m_byPassed != 0); };
  const auto send = [&](CLotItemCl& lot) {
    uint8_t buffer[36];
    CNetRequest request(buffer, kTypeLotReq, sizeof buffer);
    request.U64(12, pOwn->m_qwUid).U32(20, pOwn->m_dwFloorId).U32(24, pOwn->m_dwPartyId);
    request.U32(28, lot.m_dwNumber).U8(32, bPass ? 1 : 0);
    t_NetSender sender;
    if (sender.Started()) sender.SendPlain(request);
    lot.m_byAnswered = 1;
    lot.m_byPassed = bPass ? 1 : 0;
  };
  if (dwNumber != 0) {
    CLotItemCl* pLot = m_Lots.Find(dwNumber);
    if (pLot != nullptr && !skip(*pLot)) send(*pLot);
    return true;
  }
  for (uint32_t dwEach : m_Lots.Numbers()) {
    CLotItemCl& lot = *m_Lots.Find(dwEach);
    if (skip(lot)) continue;
    send(lot);
    if (!bAll) break;
  }
  return true;
}
