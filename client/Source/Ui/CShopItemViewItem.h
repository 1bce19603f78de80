// The data of one row of a shop list: the basket row's fields with the
// price and the colours of name and price.
#pragma once

#include "CBasketItemViewItem.h"

class CShopItemViewItem : public CBasketItemViewItem {
 public:
  static constexpr uint32_t kDefaultColor = 0xFF50463C;

  void Assign(const CShopItemViewItem& other) {
    *this = other;
    m_bSelected = 0;
  }

  uint32_t m_dwNameColor = kDefaultColor;
  uint32_t m_dwPriceColor = kDefaultColor;
};
