/*
 * Keeps two maps that mirror each other, so a key and its id can each be found from the other;
 * both are written together and entries are never removed.
 */
#include "CItemKeyIdMap.h"

uint32_t CItemKeyIdMap::GetOrAddId(const t_ItemKey& key) {
  if (key.IsZero()) return 0;
  if (const uint32_t id = FindId(key)) return id;
  // After id 0xFFFFFFFF the counter wraps to 0 and stays there, so no id is given twice.
  if (m_nNextId == 0) return 0;
  const uint32_t id = m_nNextId++;
  m_IdToKey.emplace(id, key);
  m_KeyToId.emplace(key, id);
  return id;
}

uint32_t CItemKeyIdMap::FindId(const t_ItemKey& key) const {
  const auto found = m_KeyToId.find(key);
  return found == m_KeyToId.end() ? 0 : found->second;
}

t_ItemKey CItemKeyIdMap::GetKey(uint32_t nId) const {
  const auto found = m_IdToKey.find(nId);
  return found == m_IdToKey.end() ? t_ItemKey{} : found->second;
}
