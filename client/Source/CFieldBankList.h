// The tile banks of the last three fields in use, most recent first, held
// so that a field the player returns to finds its tiles loaded; textures
// not drawn for a long time are freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

class CImageBankHandle;

class CFieldBankList {
 public:
  static constexpr size_t kMaxSize = 3;

  CFieldBankList() = default;
  ~CFieldBankList() { Clear(); }
  CFieldBankList(const CFieldBankList&) = delete;
  CFieldBankList& operator=(const CFieldBankList&) = delete;

  // Makes the bank the most recent entry (with a new use of it); the least
  // recently used one goes when the list is full. Null is ignored.
  void Touch(CImageBankHandle* pBank);
  // Every bank frees the textures it has not used for that many frames.
  void PurgeUnused(uint32_t dwFrames);
  // Lets every bank go.
  void Clear();

  size_t GetSize() const { return m_Banks.size(); }
  size_t GetMaxSize() const { return m_nMax; }
  // The entry at a place from the most recent; null past the end.
  CImageBankHandle* GetAt(size_t nIndex) const;

 private:
  std::list<CImageBankHandle*> m_Banks;  // one use each
  size_t m_nMax = kMaxSize;
};
