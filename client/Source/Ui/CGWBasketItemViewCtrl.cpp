/*
 * Keeps the basket's records in m_Items and puts a fixed set of row controls over them, created
 * once with the window. Adding and deleting change only the records, not the rows.
 */
#include "CGWBasketItemViewCtrl.h"

int CGWBasketItemViewCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBackColor(0);
  m_nVisibleRows = kRows;
  RECT rc;
  GetClientRect(&rc);
  for (int i = 0; i < kRows; ++i)
    if (!AddRow(rc.right - rc.left)) return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWBasketItemViewCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  // Rounded up, so a partly shown bottom row counts: a height of exactly two rows gives 2, one
  // pixel more gives 3.
  m_nVisibleRows = (h + kRowHeight - 1) / kRowHeight;
  return GW_RESULT_HANDLED;
}

void CGWBasketItemViewCtrl::AddItem(int index, uint32_t iconFlag, uint32_t iconIndex, uint32_t /*unused*/,
                                    const char16_t* name, int count, uintptr_t data0, uintptr_t data1) {
  auto record = std::make_unique<CBasketItemViewItem>();
  record->Set(iconFlag, iconIndex, name, count, data0, data1);
  // An index equal to the count is valid and also means the end; a negative or larger one falls
  // back to it.
  const size_t at = index < 0 || index > GetItemCount() ? m_Items.size() : size_t(index);
  m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
}

void CGWBasketItemViewCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  m_Items.erase(m_Items.begin() + index);
}

uintptr_t CGWBasketItemViewCtrl::GetItemData(int index) const {
  const CBasketItemViewItem* record = GetItem(index);
  return record != nullptr ? record->m_dwData0 : 0;
}
