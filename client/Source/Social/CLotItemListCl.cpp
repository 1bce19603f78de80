/*
 * Keeps the party's open lotteries in step with its member ids and turns their start, the members'
 * choices and their end into system lines and window updates. AddLottery, SetMemberValue and Close
 * each build a notice with copies of what its text needs and try to show it at once. When the
 * item's definition is missing, the lookup asks for it and the notice waits in one of three lists,
 * which ProcessDeferred tries again. A notice does not point into its lottery, so an end text can
 * still appear after the lottery is gone.
 */
#include "CLotItemListCl.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CItemSrcParamCl.h"
#include "CPartyManagerCl.h"
#include "GsRecvCommon.h"
#include "LotWindowLinks.h"
#include "SysMsgOutput.h"

#include <algorithm>

void CLotItemListCl::AddMemberId(uint64_t qwId) {
  if (std::find(m_MemberIds.begin(), m_MemberIds.end(), qwId) == m_MemberIds.end()) m_MemberIds.push_back(qwId);
  // Lotteries already open get an entry for the newcomer; an entry that exists keeps its choice.
  for (auto& [dwNumber, lot] : m_Lots)
    if (FindEntry(lot, qwId) == nullptr) lot.m_Entries.push_back({qwId, CLotItemCl::kNotChosen});
}

void CLotItemListCl::RemoveMemberId(uint64_t qwId) {
  for (auto& [dwNumber, lot] : m_Lots)
    lot.m_Entries.erase(std::remove_if(lot.m_Entries.begin(), lot.m_Entries.end(),
                                       [qwId](const t_LotEntry& e) { return e.m_qwMemberId == qwId; }),
                        lot.m_Entries.end());
  m_MemberIds.erase(std::remove(m_MemberIds.begin(), m_MemberIds.end(), qwId), m_MemberIds.end());
}

void CLotItemListCl::Clear() {
  m_Lots.clear();
  m_Starts.clear();
  m_Closes.clear();
  m_Values.clear();
}

t_LotEntry* CLotItemListCl::FindEntry(CLotItemCl& lot, uint64_t qwId) {
  auto it = std::find_if(lot.m_Entries.begin(), lot.m_Entries.end(),
                         [qwId](const t_LotEntry& e) { return e.m_qwMemberId == qwId; });
  return it != lot.m_Entries.end() ? &*it : nullptr;
}

namespace {

constexpr int kChatType = 14;
constexpr int32_t kSilentClose = -4;

// The item's name once its definition is known; null (and the definition
// asked for) while it is missing.
const CItemRecordCl* ItemDef(uint32_t dwItemId) {
  CGameContextCl* pGame = GsGame();
  CItemSrcParamCl* pDefs = pGame != nullptr ? pGame->m_pItemSrcParam : nullptr;
  if (pDefs == nullptr) return nullptr;
  const t_ItemSrcParam* pDef = pDefs->Find(dwItemId);
  // Asks again on each retry of a waiting text, until the definition is there.
  if (pDef == nullptr) pDefs->Require(dwItemId);
  return pDef != nullptr ? &pDef->m_BaseItem : nullptr;
}

const std::u16string* ItemName(uint32_t dwItemId) {
  const CItemRecordCl* pItem = ItemDef(dwItemId);
  return pItem != nullptr ? &pItem->DisplayName() : nullptr;
}

}  // namespace

CLotItemCl* CLotItemListCl::Find(uint32_t dwNumber) {
  auto it = m_Lots.find(dwNumber);
  return it != m_Lots.end() ? &it->second : nullptr;
}

bool CLotItemListCl::PutStart(const t_LotNotice& notice) {
  const CItemRecordCl* pItem = ItemDef(notice.m_dwItemId);
  // Nothing is shown before this test, so a notice that is tried again later does not print twice.
  if (pItem == nullptr) return false;
  // Value 0 skips only the text; the window row below is added either way.
  if (notice.m_nValue != 0) {
    if (notice.m_Name.empty())
      PutSysMsg(kChatType, 83, 1446, pItem->DisplayName().c_str());
    else
      PutSysMsg(kChatType, 83, 1400, notice.m_Name.c_str(), pItem->DisplayName().c_str());
  }
  LotWindowAdd(notice.m_dwNumber, pItem->DisplayName(), pItem->Base().m_dwIconIndex, notice.m_qwOwnId,
               notice.m_nOwnValue);
  LotNotice(true);
  return true;
}

bool CLotItemListCl::PutClose(const t_LotNotice& notice) {
  const std::u16string* pItem = ItemName(notice.m_dwItemId);
  if (pItem == nullptr) return false;
  // Without a winner's name the value picks the text: -2 gives 1402, other values 1403.
  if (!notice.m_Name.empty())
    PutSysMsg(kChatType, 93, 1401, notice.m_Name.c_str(), pItem->c_str());
  else
    PutSysMsg(kChatType, 94, notice.m_nValue == CLotItemCl::kPassed ? 1402 : 1403, pItem->c_str());
  return true;
}

bool CLotItemListCl::PutValue(const t_LotNotice& notice) {
  const std::u16string* pItem = ItemName(notice.m_dwItemId);
  if (pItem == nullptr) return false;
  // Values -5 to -3 print nothing but still count as done, so the notice is not kept: -2 gives
  // text 1404, -4 none, 57 text 1405.
  if (notice.m_nValue == CLotItemCl::kPassed)
    PutSysMsg(kChatType, 92, 1404, notice.m_Name.c_str(), pItem->c_str());
  else if (notice.m_nValue < -5 || notice.m_nValue > -3)
    PutSysMsg(kChatType, 91, 1405, notice.m_Name.c_str(), pItem->c_str());
  return true;
}

bool CLotItemListCl::AddLottery(const CLotItemCl& lot, bool bAnnounce) {
  if (!m_Lots.emplace(lot.m_dwNumber, lot).second) return false;
  // The announcement names the own party; a start without one says nothing.
  const CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pOwnParty = pParty != nullptr ? pParty->OwnParty() : nullptr;
  const CActorCl* pOwn = GsOwnActor();
  t_LotNotice notice{lot.m_dwItemId, pOwnParty != nullptr ? pOwnParty->m_Name : u"",
                     bAnnounce && pOwnParty != nullptr ? 1 : 0, lot.m_dwNumber};
  if (pOwn != nullptr) {
    notice.m_qwOwnId = pOwn->m_qwUid;
    // The stored copy is searched because FindEntry takes a lottery it may change; after the
    // insert above, at() is sure to find it.
    CLotItemCl& added = m_Lots.at(lot.m_dwNumber);
    if (const t_LotEntry* pEntry = FindEntry(added, pOwn->m_qwUid)) notice.m_nOwnValue = pEntry->m_nValue;
  }
  if (!PutStart(notice)) m_Starts.push_back(notice);
  return true;
}

void CLotItemListCl::Close(uint32_t dwNumber, const std::u16string& winner, int32_t nValue) {
  auto it = m_Lots.find(dwNumber);
  if (it == m_Lots.end()) return;
  // Copies the item id before the erase below ends the iterator.
  const t_LotNotice notice{it->second.m_dwItemId, winner, nValue};
  if (nValue != kSilentClose && !PutClose(notice)) m_Closes.push_back(notice);
  m_Lots.erase(it);
  LotWindowRemove(dwNumber);
  // Counted after the erase, so the lottery that ends is not among the open ones.
  if (CountOpen() == 0) LotNotice(false);
}

void CLotItemListCl::SetMemberValue(uint32_t dwNumber, uint64_t qwId, const std::u16string& name, int32_t nValue) {
  CLotItemCl* pLot = Find(dwNumber);
  t_LotEntry* pEntry = pLot != nullptr ? FindEntry(*pLot, qwId) : nullptr;
  // A pass replaces any earlier choice, while a number needs -1: over 40 a -2 is taken but 57 is
  // refused, and over -2 the 57 is refused as well.
  if (pEntry == nullptr || (nValue != CLotItemCl::kPassed && pEntry->m_nValue != CLotItemCl::kNotChosen)) return;
  pEntry->m_nValue = nValue;
  const t_LotNotice notice{pLot->m_dwItemId, name, nValue};
  if (!PutValue(notice)) m_Values.push_back(notice);
  LotWindowParticipant(dwNumber, qwId, nValue);
}

int CLotItemListCl::CountOpen() const {
  return static_cast<int>(std::count_if(m_Lots.begin(), m_Lots.end(), [](const auto& lot) {
    return lot.second.m_byAnswered == 0 || lot.second.m_byPassed == 0;
  }));
}

void CLotItemListCl::ProcessDeferred() {
  // Each function returns true once its notice is dealt with, which removes it; the rest keep
  // their order for the next call.
  std::erase_if(m_Starts, PutStart);
  std::erase_if(m_Closes, PutClose);
  std::erase_if(m_Values, PutValue);
}

std::vector<uint32_t> CLotItemListCl::Numbers() const {
  std::vector<uint32_t> numbers;
  // Ascending, since the map is ordered. The copy lets a caller close lotteries while walking the
  // numbers.
  for (const auto& [dwNumber, lot] : m_Lots) numbers.push_back(dwNumber);
  return numbers;
}
