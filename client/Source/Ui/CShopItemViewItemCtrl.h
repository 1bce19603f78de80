// One row of a shop list: icon, name, and the price with its unit.
#pragma once

#include "CGWItemRowCtrl.h"
#include "CGWStaticText.h"
#include "CShopItemViewItem.h"

class CShopItemViewItemCtrl : public CGWItemRowCtrl {
 public:
  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;

  // The record shown (copied), or an empty row for null.
  void SetItem(const CShopItemViewItem* item);
  const CShopItemViewItem& Item() const { return m_Item; }
  const CGWStaticText& NameText() const { return m_NameText; }
  const CGWStaticText& PriceText() const { return m_PriceText; }

 private:
  CGWStaticText m_NameText, m_PriceText, m_UnitText;
  CShopItemViewItem m_Item;
  int m_nWidth = 0;
  int m_nHeight = 38;
};
