// The list of growth items in the growth creator, its confirmation and the
// transfer windows: a shop item list whose rows carry their item record.
#pragma once

#include "CGWShopItemViewCtrl.h"

#include <cstdint>

class CItemRecordCl;

class CGWGrowthItemViewCtrl : public CGWShopItemViewCtrl {
 public:
  static constexpr uint32_t kGreyColor = 0xFF808080;

  // A row of the item's icon, display name and the price, with the record as its data.
  void AddRecord(const CItemRecordCl& item, uint32_t dwPrice);
  // The record of a row, or null.
  const CItemRecordCl* RecordOf(int nRow) const;
  // Every row grey; the row (when there is one) selected in the colour.
  void ColourRows(int nSelected, uint32_t dwColor);
};
