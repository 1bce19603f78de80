#include "CLotItemListCl.h"

#include <algorithm>

void CLotItemListCl::AddMemberId(uint64_t qwId) {
  if (std::find(m_MemberIds.begin(), m_MemberIds.end(), qwId) == m_MemberIds.end()) m_MemberIds.push_back(qwId);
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

void CLotItemListCl::Clear() { m_Lots.clear(); }

t_LotEntry* CLotItemListCl::FindEntry(CLotItemCl& lot, uint64_t qwId) {
  auto it = std::find_if(lot.m_Entries.begin(), lot.m_Entries.end(),
                         [qwId](const t_LotEntry& e) { return e.m_qwMemberId == qwId; });
  return it != lot.m_Entries.end() ? &*it : nullptr;
}
