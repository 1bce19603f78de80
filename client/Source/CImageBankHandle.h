// An image bank as its map hands it out: counted by its holders, taken out
// of its map and deleted by the last release.
#pragma once

#include "CImageBankList.h"

#include <cstdint>

class CImageBankMap;

class CImageBankHandle : public CImageBankList {
 public:
  explicit CImageBankHandle(CImageBankMap* pOwner) : m_pOwner(pOwner) {}

  void AddRef() { ++m_nUse; }
  // One use less; the last one unregisters and deletes the bank. The uses left.
  int32_t Release();
  int32_t GetUseCount() const { return m_nUse; }
  void DetachFromMap() { m_pOwner = nullptr; }

 private:
  int32_t m_nUse = 0;
  CImageBankMap* m_pOwner;
};
