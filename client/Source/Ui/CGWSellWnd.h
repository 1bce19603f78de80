// The shop's sell page: the own items and the selling basket.
#pragma once

#include "CGWShopPageWnd.h"

class CGWSellWnd : public CGWShopPageWnd {
 public:
  CGWSellWnd() : CGWShopPageWnd(6834) {}

  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int AddToBasket(int index) override;
  // The list made again from the own items; the basket emptied.
  void RebuildList();
};
