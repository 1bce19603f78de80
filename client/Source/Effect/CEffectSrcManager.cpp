/*
 * Owns the element lists by effect id and derives an effect's class from the flags of its
 * elements.
 */
#include "CEffectSrcManager.h"

const EffectElemList* CEffectSrcManager::Find(uint32_t uId) const {
  const auto it = m_Effects.find(uId);
  return it != m_Effects.end() ? it->second.get() : nullptr;
}

void CEffectSrcManager::Erase(uint32_t uId) {
  m_Effects.erase(uId);
}

bool CEffectSrcManager::Insert(uint32_t uId, std::unique_ptr<EffectElemList> pList) {
  if (pList == nullptr) return false;
  // Indexing creates an empty slot for a new id, so a non-null slot means the id is taken.
  std::unique_ptr<EffectElemList>& slot = m_Effects[uId];
  if (slot != nullptr) return false;
  slot = std::move(pList);
  return true;
}

int32_t CEffectSrcManager::GetEffectClass(uint32_t uId) const {
  const EffectElemList* pList = Find(uId);
  if (pList == nullptr) return 0;
  int32_t c = 1;
  // Each element can move the class on: flags 0x20, then 0x2000000, then 0x40 in successive
  // elements give 3, 5 and 7. An entry without a source changes nothing.
  for (const t_EffectElemEntry& entry : *pList) {
    const uint32_t f = entry.m_refSrc ? entry.m_refSrc->m_dwFlags : 0;
    if ((f & 0x40) != 0) c = c <= 3 ? 6 : (c <= 5 ? 7 : c);
    if ((f & 0x2000000) != 0) c = c == 1 ? 4 : (c == 2 || c == 3) ? 5 : c == 6 ? 7 : c;
    if ((f & 0x20) != 0) c = c == 1 ? 3 : c == 4 ? 5 : c;
    if ((f & 0x300) != 0) c = c == 1 ? 2 : c == 4 ? 5 : c;
  }
  return c;
}
