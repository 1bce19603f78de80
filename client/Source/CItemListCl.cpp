/*
 * Keeps owned records in a vector whose order is the index callers see. Insert refuses null
 * records and repeated non-zero keys, so the searches need no null test and a key matches at most
 * one item. Inserting or removing shifts the later indexes, while pointers to the other records
 * stay valid.
 */
#include "CItemListCl.h"

#include <Sys_CNInfinityLoopException.h>

#include <algorithm>
#include <cstdint>

int CItemListCl::Insert(int nIndex, std::unique_ptr<CItemRecordCl> pRecord) {
  if (pRecord == nullptr || nIndex < -1) return -1;
  // Records with an all-zero key may occur more than once, as they cannot be told apart by key.
  if (!pRecord->Key().IsZero() && FindByKey(pRecord->Key()) != nullptr) return -1;
  // With 3 items, index 7 becomes 3, and that real position is what the caller gets back.
  if (nIndex == -1 || static_cast<size_t>(nIndex) > m_Items.size()) nIndex = static_cast<int>(m_Items.size());
  m_Items.insert(m_Items.begin() + nIndex, std::move(pRecord));
  return nIndex;
}

CItemRecordCl* CItemListCl::GetAt(int nIndex) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_Items.size()) return nullptr;
  return m_Items[nIndex].get();
}

int CItemListCl::IndexOfKey(const t_ItemKey& key) const {
  if (key.IsZero()) return -1;
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i]->Key() == key) return static_cast<int>(i);
  return -1;
}

CItemRecordCl* CItemListCl::FindByKey(const t_ItemKey& key) const {
  // A missing key gives index -1, which GetAt turns into null.
  return GetAt(IndexOfKey(key));
}

namespace {

// The first index a search after nAfter looks at.
size_t SearchStart(int nAfter) {
  return nAfter < 0 ? 0 : static_cast<size_t>(nAfter) + 1;
}

}  // namespace

int CItemListCl::FindIndexBySrcId(uint32_t dwSrcId, int nAfter) const {
  for (size_t i = SearchStart(nAfter); i < m_Items.size(); ++i)
    if (m_Items[i]->SrcId() == dwSrcId) return static_cast<int>(i);
  return -1;
}

int CItemListCl::FindByName(const std::u16string& name, int nAfter) const {
  for (size_t i = SearchStart(nAfter); i < m_Items.size(); ++i)
    if (m_Items[i]->DisplayName() == name) return static_cast<int>(i);
  return -1;
}

int32_t CItemListCl::CountByName(const std::u16string& name) const {
  int64_t nTotal = 0;
  int32_t nMatches = 0;
  // Each search resumes behind the last match, so no item is counted twice.
  for (int nIndex = FindByName(name, -1); nIndex >= 0; nIndex = FindByName(name, nIndex)) {
    CheckInfinityLoop(nMatches, 1000000, "CItemDataCl", 587);
    // A count of 0 or less adds 1: counts 5, 0 and 3 give 9. The 64-bit sum cannot overflow before
    // it is capped at INT32_MAX below.
    nTotal += std::max<int32_t>(m_Items[nIndex]->Count(), 1);
  }
  return static_cast<int32_t>(std::min<int64_t>(nTotal, INT32_MAX));
}

std::unique_ptr<CItemRecordCl> CItemListCl::RemoveByKey(const t_ItemKey& key) {
  const int nIndex = IndexOfKey(key);
  if (nIndex < 0) return nullptr;
  // Moved out before the erase, which would otherwise destroy the record.
  std::unique_ptr<CItemRecordCl> pRecord = std::move(m_Items[nIndex]);
  m_Items.erase(m_Items.begin() + nIndex);
  return pRecord;
}

bool CItemListCl::RemoveAt(int nIndex) {
  if (GetAt(nIndex) == nullptr) return false;
  m_Items.erase(m_Items.begin() + nIndex);
  return true;
}

bool CItemListCl::DeleteByKey(const t_ItemKey& key) {
  // The record handed back is a temporary and is destroyed at the end of this statement.
  return RemoveByKey(key) != nullptr;
}

void CItemListCl::Swap(CItemListCl& other) {
  m_Items.swap(other.m_Items);
  std::swap(m_nLimit, other.m_nLimit);
}
