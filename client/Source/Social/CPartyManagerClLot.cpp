// The own party's loot lotteries: the server's openings, choices, closings
// and full lists, and the own choices (261).
#include "CPartyManagerCl.h"

#include "CActorCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "LotMessages.h"
#include "LotWindowLinks.h"

#include <Net_LeBytes.h>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr uint16_t kTypeLotReq = 261;
// Smallest sizes the handlers accept before they read the fixed fields: the close's last field
// starts at 48 and the member's at 40, each four bytes long, which gives 52 and 44.
constexpr size_t kStartEntries = 40;
constexpr size_t kCloseSize = 52;
constexpr size_t kMemberSize = 44;
constexpr size_t kListEntries = 36;

}  // namespace

bool CPartyManagerCl::IsOwnPartyAt(const uint8_t* pMsg, size_t uSize, size_t uAt) const {
  // The size test comes first, so the four bytes at uAt are read only when the message holds them.
  // Party number 0 means no party and matches nothing.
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
  for (const CLotItemCl& lot : ReadLotStart(pMsg, uSize, m_Lots.MemberIds())) m_Lots.AddLottery(lot, true);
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
  // GsOwnActor() needs no null test here because IsOwnPartyAt has already refused a null own
  // actor. The lotteries are read before Clear() since the reading takes the member ids from
  // m_Lots.
  std::vector<CLotItemCl> lots = ReadLotList(pMsg, uSize, m_Lots.MemberIds(), GsOwnActor()->m_qwUid);
  // The frame's rows are rebuilt with the list.
  LotWindowReset();
  m_Lots.Clear();
  for (const CLotItemCl& lot : lots) m_Lots.AddLottery(lot, false);
  LotWindowRefresh();
}

bool CPartyManagerCl::SendLotReq(uint32_t dwNumber, bool bPass, bool bAll) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || pOwn->m_dwPartyId == 0 || m_Lots.CountOpen() <= 0) return false;
  // A join of an answered lottery, and a second pass, are not sent.
  const auto skip = [bPass](const CLotItemCl& lot) { return lot.m_byAnswered != 0 && (!bPass || lot.m_byPassed != 0); };
  // The marks change as the choice goes out, without waiting for the server, and skip reads them
  // on the next call. A join can thus still be turned into a pass, but not a pass into a join.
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
  // Skipped lotteries do not use up the single send: with numbers 3, 5 and 8, 3 already answered
  // and a join without bAll, the loop passes over 3, sends 5 and stops.
  for (uint32_t dwEach : m_Lots.Numbers()) {
    CLotItemCl& lot = *m_Lots.Find(dwEach);
    if (skip(lot)) continue;
    send(lot);
    if (!bAll) break;
  }
  return true;
}
