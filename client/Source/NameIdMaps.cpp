/*
 * Copies name and id rows into maps for lookup by name; the category, direction, animation, sound
 * and face fillers pass their spans through one shared loop. Entries already in a map win, since
 * emplace leaves an existing key alone.
 */
#include "CGameIDData.h"
#include "NameIdTables.h"

namespace {
void Fill(std::map<std::string, int>& map, std::span<const t_NameIdRow> rows) {
  FillNameIdMap(map, rows.data(), rows.size());
}
}  // namespace

void FillNameIdMap(std::map<std::string, int>& map, const t_NameIdRow* pRows, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) map.emplace(pRows[i].m_pszName, pRows[i].m_iId);
}

void FillWideNameIdMap(std::map<std::u16string, int>& map, const t_WideNameIdRow* pRows, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) map.emplace(pRows[i].m_pszName, pRows[i].m_iId);
}

void FillItemCategoryIdMap(std::map<std::string, int>& map) {
  Fill(map, GetItemCategoryRows());
}

void FillDirIdMap(std::map<std::string, int>& map) {
  Fill(map, GetDirRows());
}

void FillAnimIdMap(std::map<std::string, int>& map) {
  Fill(map, GetAnimRows());
}

void FillSeIdMap(std::map<std::string, int>& map) {
  Fill(map, GetSeRows());
}

void FillFaceIdMap(std::map<std::string, int>& map) {
  Fill(map, GetFaceRows());
}

void FillPartNameIdMap(std::map<std::string, int>& map) {
  // The part ids come from a table that may be absent; the map then stays as it was.
  if (const CIdTable* table = GetPartIdTable()) {
    for (const t_IdRecord& record : table->GetRecords()) map.emplace(record.m_strName, record.m_iId);
  }
}

// The pointer goes stale once the vector reallocates or is destroyed.
const std::u16string* GetWStrVectorAt(const std::vector<std::u16string>& vec, int nIndex) {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < vec.size() ? &vec[nIndex] : nullptr;
}
