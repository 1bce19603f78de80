// A scrolling list of items with icon, name and price (the shop's
// merchandise and sell lists): rows are made one by one as records come,
// up to the rows that fit.
#pragma once

#include "CGWItemListView.h"
#include "CShopItemViewItem.h"
#include "CShopItemViewItemCtrl.h"

class CGWShopItemViewCtrl : public CGWItemListView<CShopItemViewItem, CShopItemViewItemCtrl> {
 public:
  int OnResize(int w, int h) override;

  // Always appends; the index and the fourth value are not used. Answers 0.
  int AddItem(int index, uint32_t iconFlag, uint32_t iconIndex, uint32_t unused, const char16_t* name,
              int count, int price, uintptr_t data0, uintptr_t data1);
  void DeleteAllItems();
  int GetSelectedIndex() const;
  void SetSelectedIndex(int index);

 private:
  void UpdateRows();
};
