/*
 * Ties each row to its item by storing the record's address as the row's data, which RecordOf
 * casts back. The records must therefore outlive the rows: empty the list before freeing the
 * items.
 */
#include "CGWGrowthItemViewCtrl.h"

#include "CItemRecordCl.h"

void CGWGrowthItemViewCtrl::AddRecord(const CItemRecordCl& item, uint32_t dwPrice) {
  AddItem(-1, 1, item.Base().m_dwIconIndex, 0, item.DisplayName().c_str(), 0, int(dwPrice),
          reinterpret_cast<uintptr_t>(&item), 0);
}

const CItemRecordCl* CGWGrowthItemViewCtrl::RecordOf(int nRow) const {
  const CShopItemViewItem* row = GetItem(nRow);
  return row != nullptr ? reinterpret_cast<const CItemRecordCl*>(row->m_dwData0) : nullptr;
}

void CGWGrowthItemViewCtrl::ColourRows(int nSelected, uint32_t dwColor) {
  for (int i = 0; i < GetItemCount(); ++i) {
    CShopItemViewItem* row = GetItem(i);
    row->m_dwNameColor = row->m_dwPriceColor = i == nSelected ? dwColor : kGreyColor;
  }
  // An index outside the list greys all rows but leaves the list's selection unchanged.
  if (nSelected >= 0 && nSelected < GetItemCount()) SetSelectedIndex(nSelected);
}
