// One row of a shop basket: icon, the count with its unit, and buttons to
// raise, lower or type the count.
#pragma once

#include "CBasketItemViewItem.h"
#include "CGWButtonCtrl.h"
#include "CGWItemRowCtrl.h"
#include "CGWStaticText.h"

class CBasketItemViewItemCtrl : public CGWItemRowCtrl {
 public:
  enum : uint32_t { kUp = 0, kDown = 1, kInput = 2 };

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void SetItem(const CBasketItemViewItem* item);
  const CBasketItemViewItem& Item() const { return m_Item; }
  const CGWStaticText& CountText() const { return m_CountText; }

 private:
  CGWStaticText m_CountText, m_CounterText;
  CGWButtonCtrl m_UpButton, m_DownButton, m_InputButton;
  CBasketItemViewItem m_Item;
};
