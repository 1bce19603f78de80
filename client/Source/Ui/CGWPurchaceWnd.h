// The shop's purchase page: the merchandise and the buying basket.
#pragma once

#include "CGWShopPageWnd.h"

class CGWPurchaceWnd : public CGWShopPageWnd {
 public:
  CGWPurchaceWnd() : CGWShopPageWnd(6833) {}

  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int AddToBasket(int index) override;
  // Prices greyed where not one more piece may go into the basket.
  void RefreshPriceColors();
};
