/*
 * Turns the sound-name table into a map for lookup by name. Build must run before Find can
 * succeed; building again starts from an empty map.
 */
#include "CGameSndIdMap.h"

#include "SndTables.h"

int CGameSndIdMap::Build() {
  m_Map.clear();
  for (const t_SndNameRow& row : GetSndNameTable())
    m_Map.emplace(row.m_szName, t_Place{row.m_iTable, row.m_iRow});
  return static_cast<int>(m_Map.size());
}

bool CGameSndIdMap::Find(const char* pszName, int* pTable, int* pRow) const {
  *pTable = -1;
  *pRow = -1;
  const auto found = pszName ? m_Map.find(pszName) : m_Map.end();
  if (found == m_Map.end()) return false;
  *pTable = found->second.m_iTable;
  *pRow = found->second.m_iRow;
  return true;
}
