/*
 * Searches and counts over one party's member list, which AddMember keeps free of repeated ids;
 * places in it are reckoned without the own character.
 */
#include "CPartyDataCl.h"

#include <algorithm>

CPartyMemberCl* CPartyDataCl::FindMember(uint64_t qwId) {
  auto it = std::find_if(m_Members.begin(), m_Members.end(),
                         [qwId](const CPartyMemberCl& m) { return m.m_qwId == qwId; });
  return it != m_Members.end() ? &*it : nullptr;
}

const CPartyMemberCl* CPartyDataCl::FindMember(uint64_t qwId) const {
  // Shares the search above, which changes nothing; the result goes out as const again.
  return const_cast<CPartyDataCl*>(this)->FindMember(qwId);
}

bool CPartyDataCl::AddMember(const CPartyMemberCl& member) {
  if (FindMember(member.m_qwId) != nullptr) return false;
  m_Members.push_back(member);
  return true;
}

int CPartyDataCl::GetMemberIndex(uint64_t qwId, uint64_t qwOwnId) const {
  if (qwId == qwOwnId) return 0;
  int nIndex = 0;
  for (const CPartyMemberCl& m : m_Members) {
    // The own character takes no place: with members A, B, C and B as own, A is 1 and C is 2.
    if (m.m_qwId == qwOwnId) continue;
    ++nIndex;
    if (m.m_qwId == qwId) return nIndex;
  }
  return -1;
}

uint64_t CPartyDataCl::GetOtherMemberId(uint64_t qwSelf, int n) const {
  if (n == 0) return qwSelf;
  int nIndex = 0;
  // The && counts only members other than qwSelf; a negative n is never reached and gives 0.
  for (const CPartyMemberCl& m : m_Members)
    if (m.m_qwId != qwSelf && ++nIndex == n) return m.m_qwId;
  return 0;
}

int CPartyDataCl::CountMembersInArea(uint32_t dwAreaWord) const {
  return static_cast<int>(std::count_if(m_Members.begin(), m_Members.end(),
                                        [dwAreaWord](const CPartyMemberCl& m) { return m.m_dwAreaWord == dwAreaWord; }));
}

bool CPartyDataCl::SetLeader(uint64_t qwId) {
  if (FindMember(qwId) == nullptr) return false;
  m_qwLeader = qwId;
  return true;
}
