// The basket's list: four fixed rows over the entries, each with buttons
// that raise, lower or type the entry's count.
#pragma once

#include "CBasketItemViewItem.h"
#include "CBasketItemViewItemCtrl.h"
#include "CGWItemListView.h"

class CGWBasketItemViewCtrl : public CGWItemListView<CBasketItemViewItem, CBasketItemViewItemCtrl> {
 public:
  static constexpr int kRows = 4;

  CGWBasketItemViewCtrl() { m_bPassButtons = true; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;

  // Inserted at the index, appended for -1 (or an index past the end).
  void AddItem(int index, uint32_t iconFlag, uint32_t iconIndex, uint32_t unused, const char16_t* name,
               int count, uintptr_t data0, uintptr_t data1);
  void DeleteAllItems() { m_Items.clear(); }
  void DeleteItem(int index);
  // The record's first data word, 0 without a record.
  uintptr_t GetItemData(int index) const;
};
