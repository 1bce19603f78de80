/*
 * Fills and searches two maps whose emplace leaves existing entries alone: after Add(1, "a") and
 * Add(2, "a"), FindId gives 1 but FindName(2) still gives "a".
 */
#include "CNameIdIndex.h"

void CNameIdIndex::Add(int nId, const std::string& strName) {
  m_IdToName.emplace(nId, strName);
  if (!strName.empty()) m_NameToId.emplace(strName, nId);
}

int CNameIdIndex::FindId(const char* pszName) const {
  if (!pszName || !*pszName) return 0;
  const auto found = m_NameToId.find(pszName);
  return found == m_NameToId.end() ? 0 : found->second;
}

// The pointer leads into the map and dies with Clear.
const std::string* CNameIdIndex::FindName(int nId) const {
  const auto found = m_IdToName.find(nId);
  return found == m_IdToName.end() ? nullptr : &found->second;
}

void CNameIdIndex::Clear() {
  m_NameToId.clear();
  m_IdToName.clear();
}
