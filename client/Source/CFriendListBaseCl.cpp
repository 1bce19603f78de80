/*
 * Keeps a name list as separately allocated entries in a vector and searches it from the front.
 * Update and Remove both go through Find, which prefers the id and falls back to the name, so they
 * agree on the entry that a pair of id and name means. An index is a position in the vector, and a
 * removal moves the later entries down by one.
 */
#include "CFriendListBaseCl.h"

#include <win32.h>

#include <new>

int CFriendListBaseCl::IndexById(uint64_t qwId) const {
  // Entries known only by name carry id 0, so 0 must match none of them; Find then goes on to the
  // name.
  if (qwId == 0) return -1;
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (m_Entries[i]->m_qwId == qwId) return static_cast<int>(i);
  return -1;
}

int CFriendListBaseCl::IndexByName(const std::u16string& name) const {
  for (size_t i = 0; i < m_Entries.size(); ++i)
    if (_wcsicmp(m_Entries[i]->m_Name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

CFriendListOneCl* CFriendListBaseCl::At(int nIndex) const {
  // Each entry has its own allocation, so the pointer outlives additions to the vector and ends
  // with the removal of its entry.
  return nIndex >= 0 && static_cast<size_t>(nIndex) < m_Entries.size() ? m_Entries[nIndex].get() : nullptr;
}

int CFriendListBaseCl::Add(uint64_t qwId, const std::u16string& name) {
  std::unique_ptr<CFriendListOneCl> pEntry(new (std::nothrow) CFriendListOneCl);
  if (pEntry == nullptr) return -1;
  pEntry->m_qwId = qwId;
  pEntry->m_Name = name;
  m_Entries.push_back(std::move(pEntry));
  return static_cast<int>(m_Entries.size() - 1);
}

int CFriendListBaseCl::Find(uint64_t qwId, const std::u16string& name) const {
  const int nIndex = IndexById(qwId);
  return nIndex >= 0 ? nIndex : IndexByName(name);
}

bool CFriendListBaseCl::Update(uint64_t qwId, const std::u16string& name, uint32_t dwState) {
  CFriendListOneCl* pEntry = At(Find(qwId, name));
  if (pEntry == nullptr) return false;
  if (pEntry->m_qwId == 0 && qwId != 0) pEntry->m_qwId = qwId;
  pEntry->m_Name = name;
  pEntry->m_dwState = dwState;
  return true;
}

int CFriendListBaseCl::Remove(uint64_t qwId, const std::u16string& name) {
  const int nIndex = Find(qwId, name);
  if (nIndex >= 0) m_Entries.erase(m_Entries.begin() + nIndex);
  return nIndex;
}

void CFriendListBaseCl::CopyFrom(const CFriendListBaseCl& other) {
  // Without this test the clear below would empty the source before it is read.
  if (&other == this) return;
  m_Entries.clear();
  m_dwCapacity = other.m_dwCapacity;
  for (const auto& pEntry : other.m_Entries) {
    std::unique_ptr<CFriendListOneCl> pCopy(new (std::nothrow) CFriendListOneCl(*pEntry));
    if (pCopy != nullptr) m_Entries.push_back(std::move(pCopy));
  }
}
