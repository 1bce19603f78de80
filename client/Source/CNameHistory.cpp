/*
 * Keeps a list of names, newest first and without duplicates, each with a value; a maximum of 0
 * means no limit.
 */
#include "CNameHistory.h"

#include <win32.h>

#include <algorithm>
#include <iterator>

void CNameHistory::KeepFirst(size_t n) {
  if (m_Entries.size() > n)
    m_Entries.erase(std::next(m_Entries.begin(), static_cast<long>(n)), m_Entries.end());
}

void CNameHistory::SetMaxCount(int n) {
  m_iMaxCount = std::max(n, 0);
  if (m_iMaxCount > 0) KeepFirst(static_cast<size_t>(m_iMaxCount));
}

void CNameHistory::Add(const std::u16string& strName, uint32_t dwValue) {
  if (strName.empty()) return;
  const auto same = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const t_Entry& entry) {
    return _wcsicmp(entry.m_strName.c_str(), strName.c_str()) == 0;
  });
  // Removing the old entry before trimming spares the others: with a limit of 3 and A, B, C,
  // adding b gives b, A, C.
  if (same != m_Entries.end()) m_Entries.erase(same);
  if (m_iMaxCount > 0) KeepFirst(static_cast<size_t>(m_iMaxCount - 1));
  m_Entries.push_front({strName, dwValue});
}

std::u16string CNameHistory::GetFront() const {
  return m_Entries.empty() ? std::u16string() : m_Entries.front().m_strName;
}
