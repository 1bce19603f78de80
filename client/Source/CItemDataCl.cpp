/*
 * Maps place numbers to owned item records. Put is the one way in and stores neither place 0 nor a
 * null record, so the searches can dereference each record and use 0 for "not found".
 */
#include "CItemDataCl.h"

std::unique_ptr<CItemRecordCl> CItemDataCl::Put(uint32_t dwPlace, std::unique_ptr<CItemRecordCl> pRecord,
                                                bool bDeleteOld) {
  if (dwPlace == 0) return nullptr;
  std::unique_ptr<CItemRecordCl> pOld;
  auto it = m_Items.find(dwPlace);
  // The old record must leave the map first, because emplace does not replace an existing entry.
  // With a null new record the place just ends up empty.
  if (it != m_Items.end()) {
    pOld = std::move(it->second);
    m_Items.erase(it);
  }
  if (pRecord != nullptr) m_Items.emplace(dwPlace, std::move(pRecord));
  return bDeleteOld ? nullptr : std::move(pOld);
}

CItemRecordCl* CItemDataCl::FindByPlace(uint32_t dwPlace) const {
  auto it = m_Items.find(dwPlace);
  return it != m_Items.end() ? it->second.get() : nullptr;
}

// Scans in ascending place order, so the lowest place wins if two records share a key.
uint32_t CItemDataCl::FindPlace(const t_ItemKey& key) const {
  for (const auto& [dwPlace, pRecord] : m_Items)
    if (pRecord->Key() == key) return dwPlace;
  return 0;
}

CItemRecordCl* CItemDataCl::FindItem(const t_ItemKey& key) const {
  // An absent key gives place 0, which is never stored, so the result is null.
  return FindByPlace(FindPlace(key));
}

std::unique_ptr<CItemRecordCl> CItemDataCl::RemoveByKey(const t_ItemKey& key) {
  auto it = m_Items.find(FindPlace(key));
  if (it == m_Items.end()) return nullptr;
  std::unique_ptr<CItemRecordCl> pRecord = std::move(it->second);
  m_Items.erase(it);
  return pRecord;
}

bool CItemDataCl::DeleteByKey(const t_ItemKey& key) {
  return RemoveByKey(key) != nullptr;
}
