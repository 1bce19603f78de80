/*
 * Fills the friend and refusal lists from a run of records and checks a name before it may join
 * one of them. The decoder clears both lists, then adds items as the walk delivers them, and the
 * counts in the head decide where one list ends and the next begins. Lookups by list number go
 * through GetList, whose null for an unknown number becomes a count of 0 or an index of -1.
 */
#include "CFriendListCl.h"

#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "GsRecvCommon.h"
#include "NameCheck.h"
#include "RecordFields.h"
#include "RecordRunWalk.h"

using namespace recfield;

namespace {

enum : uint16_t { kHead = 188, kItem = 189, kEnd = 190 };
constexpr size_t kHeadSize = 20;
constexpr size_t kItemSize = 80;
constexpr size_t kNameUnits = 32;
constexpr size_t kListMax = 30;
constexpr int kNameMin = 1;
constexpr int kNameMax = 10;

}  // namespace

// Items carry no list number, so the head's counts are run down to place them. With two friends
// and one refused player, the second item brings dwLeft to 0 and switches lists, and the third
// goes to list 1. The lists are cleared before the walk, so a false result leaves them empty or
// partly filled.
bool CFriendListCl::Decode(CChunkRun& run, const uint8_t* pFirst, CFriendListCl& list, bool bWalkOn) {
  for (CFriendListBaseCl& one : list.m_Lists) one.Clear();
  list.m_dwChanged = 1;
  int nCurrent = kFriends;
  uint32_t dwLeft = 0;
  uint32_t dwRefusedCount = 0;
  const RecordHeadFunc onHead = [&](const uint8_t* r, size_t uSize) {
    if (uSize < kHeadSize) return;
    list.m_Lists[kFriends].m_dwCapacity = U32(r, 8);
    list.m_Lists[kRefused].m_dwCapacity = U32(r, 16);
    dwRefusedCount = U32(r, 12);
    dwLeft = U32(r, 4);
    // With no friends the countdown would never reach its switch, so the refusal list is chosen
    // here: counts of 0 and 3 start at list 1 with three left.
    nCurrent = dwLeft == 0 ? kRefused : kFriends;
    if (nCurrent == kRefused) dwLeft = dwRefusedCount;
  };
  const RecordFunc onRecord = [&](uint16_t ushId, const uint8_t* r, size_t uSize) {
    // Other records and short items are passed over without being counted; only a failed addition
    // stops the walk.
    if (ushId != kItem || uSize < kItemSize) return true;
    list.m_dwChanged = 1;
    // The name takes 32 units of two bytes from offset 4 and ends at 68, where the id begins; the
    // state at 76 fills the item up to 80.
    const std::u16string name = TextN(r, uSize, 4, kNameUnits);
    const uint64_t qwId = U64(r, 68);
    CFriendListBaseCl& target = list.m_Lists[nCurrent];
    if (target.Add(qwId, name) < 0) return false;
    // Add takes no state, so a friend's goes in through Update, which finds the entry again.
    // Refused players stay at 0.
    if (nCurrent == kFriends) target.Update(qwId, name, U32(r, 76));
    // Testing for 0 first keeps the unsigned count from wrapping when more items arrive than the
    // head announced.
    if (dwLeft > 0 && --dwLeft == 0 && nCurrent == kFriends) {
      nCurrent = kRefused;
      dwLeft = dwRefusedCount;
    }
    return true;
  };
  return WalkRecordRun(run, pFirst, {kHead, kEnd, bWalkOn}, onRecord, onHead);
}

CFriendListBaseCl* CFriendListCl::GetList(int nList) {
  return nList == kFriends || nList == kRefused ? &m_Lists[nList] : nullptr;
}

const CFriendListBaseCl* CFriendListCl::GetList(int nList) const {
  return nList == kFriends || nList == kRefused ? &m_Lists[nList] : nullptr;
}

size_t CFriendListCl::Count(int nList) const {
  const CFriendListBaseCl* pList = GetList(nList);
  return pList != nullptr ? pList->Count() : 0;
}

int CFriendListCl::Find(int nList, uint64_t qwId, const std::u16string& name) const {
  const CFriendListBaseCl* pList = GetList(nList);
  return pList != nullptr ? pList->Find(qwId, name) : -1;
}

bool CFriendListCl::UpdateFriend(uint64_t qwId, const std::u16string& name, uint32_t dwState) {
  return m_Lists[kFriends].Update(qwId, name, dwState);
}

int CFriendListCl::RemoveFrom(int nList, uint64_t qwId, const std::u16string& name) {
  m_dwChanged = 1;
  CFriendListBaseCl* pList = GetList(nList);
  return pList != nullptr ? pList->Remove(qwId, name) : -1;
}

void CFriendListCl::OnFloorConstruct(const CFriendListCl& source) {
  m_dwChanged = 1;
  for (int i = kFriends; i <= kRefused; ++i) m_Lists[i].CopyFrom(source.m_Lists[i]);
}

// The first refusal wins, so the order of the tests decides which code is returned for a name that
// breaks several rules.
int CFriendListCl::CheckAdd(int nList, const char16_t* pszName) const {
  if (GsOwnActor() == nullptr) return kNoActor;
  if (pszName == nullptr) return kNullName;
  if (pszName[0] == 0) return kEmptyName;
  if (Count(nList) >= kListMax) return kListFull;
  switch (CheckNameText(pszName, kNameMin, kNameMin, kNameMax, kNameMax, true)) {
    case kNameOk:
      break;
    case kNameControl:
    case kNameSpace:
    case kNameIdeographicSpace:
      return kBadName;
    default:
      return kBadLength;
  }
  const CStaticGameDataCl* pData = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (pData != nullptr && pData->CheckNgName(pszName) != 0) return kBadName;
  // Both lists are searched whichever one the name is meant for, so a name already in one is
  // refused for the other too.
  if (m_Lists[kFriends].IndexByName(pszName) >= 0) return kInFriends;
  if (m_Lists[kRefused].IndexByName(pszName) >= 0) return kInRefused;
  return 0;
}
