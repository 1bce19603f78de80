// The data of one basket row: icon, name, basket count and the owner's two
// data words (as a rule the basket entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CBasketItemViewItem {
 public:
  virtual ~CBasketItemViewItem() = default;
  // Every field but the selection, which the copy starts without.
  void Assign(const CBasketItemViewItem& other) {
    *this = other;
    m_bSelected = 0;
  }
  // A record made by a list's AddItem.
  void Set(uint32_t iconFlag, uint32_t iconIndex, const char16_t* name, int32_t count, uintptr_t data0,
           uintptr_t data1) {
    m_bValid = 1;
    m_nIconFlag = iconFlag;
    m_nIconIndex = iconIndex;
    m_nCount = count;
    m_strName = name != nullptr ? name : u"";
    m_dwData0 = data0;
    m_dwData1 = data1;
  }

  uint8_t m_bValid = 0;
  uint32_t m_nIconFlag = 0;
  uint32_t m_nIconIndex = 0;
  int32_t m_nCount = 0;
  std::u16string m_strName;
  int32_t m_nPrice = 0;
  // Pointer-sized: the owner keeps its record's address here.
  uintptr_t m_dwData0 = 0;
  uintptr_t m_dwData1 = 0;
  uint8_t m_bSelected = 0;
};
