// An ordered list of owned records with unique, non-zero ids (m_dwId), in
// the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class TIdList {
 public:
  // Null for id 0 or an id not in the list.
  T* Find(uint32_t dwId) const {
    if (dwId == 0) return nullptr;
    for (const auto& pRecord : m_Records)
      if (pRecord->m_dwId == dwId) return pRecord.get();
    return nullptr;
  }
  // False (the record deleted) for a null record, id 0 or an id present.
  bool Add(std::unique_ptr<T> pRecord) {
    if (pRecord == nullptr || pRecord->m_dwId == 0 || Find(pRecord->m_dwId) != nullptr) return false;
    m_Records.push_back(std::move(pRecord));
    return true;
  }
  void Clear() { m_Records.clear(); }
  size_t Count() const { return m_Records.size(); }
  T* GetAt(size_t uIndex) const { return uIndex < m_Records.size() ? m_Records[uIndex].get() : nullptr; }

 protected:
  std::vector<std::unique_ptr<T>> m_Records;
};
