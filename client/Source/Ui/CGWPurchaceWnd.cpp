/*
 * Moves merchandise from the shop's list into the buying basket. A double click in the list leads
 * to AddToBasket, which puts in a copy of the shop's record. Since the basket's contents decide
 * what may still be added, the prices are recoloured after each addition here and when the basket
 * sends its command 1025.
 */
#include "CGWPurchaceWnd.h"

#include "CGWShopFrame.h"
#include "ItemWindowCommon.h"

#include "CUIRequestCl.h"
#include "SysMsgOutput.h"

int CGWPurchaceWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  int result = GW_RESULT_HANDLED;
  // OnListCommand goes first; when it answers true, its result is final and the branches below are
  // skipped.
  if (sender == &m_ListView && OnListCommand(code, a, b, &result)) return result;
  if (sender == &m_ListView && code == GWIVN_DBLCLK) {
    if (a != 1) return GW_RESULT_HANDLED;
    if (itemwnd::RequestBusy()) return GW_RESULT_FAIL;
    if (IsOwnItemOpRestricted()) return PutItemOpRestrictedMsg(), GW_RESULT_FAIL;
    const int index = IndexAt(c);
    if (index >= 0) AddToBasket(index);
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_ListView && code == GWIVN_OTHERDOWN) {
    const int index = a == 2 ? IndexAt(c) : -1;
    if (index >= 0 && m_pShopFrame != nullptr) ShowMerchandiseInfo(m_pShopFrame->Merchandise().GetAt(index), index);
    return GW_RESULT_HANDLED;
  }
  if (sender == &m_Basket && code == 1025) RefreshPriceColors();
  return CGWBase::OnCommand(code, a, b, c, sender);
}

int CGWPurchaceWnd::AddToBasket(int index) {
  const CItemRecordCl* record = m_pShopFrame != nullptr ? m_pShopFrame->Merchandise().GetAt(index) : nullptr;
  int32_t allowed = 0;
  if (record != nullptr && m_Basket.GetAddableCount(record, 1, &allowed)) {
    // The shop keeps its own record: the basket takes ownership of a clone, cut to one piece
    // whatever count the original carries.
    std::unique_ptr<CItemRecordCl> copy = record->Clone();
    copy->SetCount(1);
    m_Basket.Add(std::move(copy));
    itemwnd::PlaySound(GetUISystem(), 4);
    RefreshPriceColors();
  } else {
    itemwnd::PlaySound(GetUISystem(), 5);
  }
  return GW_RESULT_HANDLED;
}

void CGWPurchaceWnd::RefreshPriceColors() {
  for (int i = 0; i < m_ListView.GetItemCount(); ++i) {
    // Row i of the list must stand for merchandise i; a row without a record is greyed.
    const CItemRecordCl* record = m_pShopFrame != nullptr ? m_pShopFrame->Merchandise().GetAt(i) : nullptr;
    int32_t allowed = 0;
    const bool addable = record != nullptr && m_Basket.GetAddableCount(record, 1, &allowed);
    m_ListView.GetItem(i)->m_dwPriceColor = addable ? itemwnd::kTextColor : itemwnd::kGreyColor;
  }
}
