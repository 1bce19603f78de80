/*
 * Keeps the item records and fits the rows and the scroll bar to their number. Adding a record and
 * resizing both end in UpdateRows, which does nothing until the window is created.
 */
#include "CGWShopItemViewCtrl.h"

int CGWShopItemViewCtrl::OnResize(int w, int h) {
  CGWBase::OnResize(w, h);
  CountRows(h);
  UpdateRows();
  return GW_RESULT_HANDLED;
}

int CGWShopItemViewCtrl::AddItem(int /*index*/, uint32_t iconFlag, uint32_t iconIndex, uint32_t /*unused*/,
                                 const char16_t* name, int count, int price, uintptr_t data0,
                                 uintptr_t data1) {
  auto record = std::make_unique<CShopItemViewItem>();
  record->Set(iconFlag, iconIndex, name, count, data0, data1);
  record->m_nPrice = price;
  m_Items.push_back(std::move(record));
  UpdateRows();
  return 0;
}

void CGWShopItemViewCtrl::DeleteAllItems() {
  m_Items.clear();
  DestroyRows();
}

int CGWShopItemViewCtrl::GetSelectedIndex() const {
  for (size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i]->m_bSelected != 0) return static_cast<int>(i);
  return -1;
}

// At most one record ends up selected; an index outside the list, such as -1, clears the
// selection.
void CGWShopItemViewCtrl::SetSelectedIndex(int index) {
  for (size_t i = 0; i < m_Items.size(); ++i) m_Items[i]->m_bSelected = static_cast<int>(i) == index ? 1 : 0;
}

void CGWShopItemViewCtrl::UpdateRows() {
  if (!IsCreated()) return;
  RECT rc;
  GetClientRect(&rc);
  const int width = rc.right - rc.left;
  const int records = GetItemCount();
  // One call adds at most one row, which matches AddItem's one record per call. With 5 visible
  // rows the sixth record adds no row and brings up the scroll bar instead.
  if (records > RowCount() && RowCount() < m_nVisibleRows) {
    AddRow(width);
  } else {
    while (RowCount() > records) DestroyLastRow();
  }
  if (records > m_nVisibleRows) {
    ShowScrollBar(1, true);
    SetScrollPage(1, m_nVisibleRows);
    // With 8 records and 5 visible rows the range is 0 to 3, so the last position still fills the
    // page.
    SetScrollRange(1, 0, records - m_nVisibleRows);
  } else if (HasScrollBar(1)) {
    ShowScrollBar(1, false);
    SetScrollPage(1, 0);
    SetScrollRange(1, 0, 0);
  }
  int rowWidth = width;
  if (HasScrollBar(1) && IsScrollBarVisible(1) && GetUISystem() != nullptr)
    rowWidth -= GetUISystem()->GetMetric(GWM_BAR_W);
  // Done last, once it is settled whether the scroll bar takes some of the width.
  for (int i = 0; i < RowCount(); ++i) GetRow(i)->SetSize(rowWidth, kRowHeight);
}
