/*
 * Runs one basket row: it builds the child controls, shows the item it is given and reports button
 * clicks to the owner. The click handler leaves the count alone, so a new number appears when
 * SetItem is called again.
 */
#include "CBasketItemViewItemCtrl.h"

#include "CGWUISystem.h"
#include "ItemWindowCommon.h"

int CBasketItemViewItemCtrl::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT rc;
  GetClientRect(&rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  CGWUISystem* ui = GetUISystem();
  // Each && stops the chain at the first control that fails, and the row's creation then fails
  // too.
  bool ok = CreateIconRow(w, h);
  ok = ok && m_CountText.Create(ui, u"0", 38, 14, w - 119, 38, 0x24, 0x200, this, this, 0, 0, 0);
  ok = ok && m_CounterText.Create(ui, u"個", w - 77, 14, 19, 38, 0x10000024, 0, this, this, 0, 0, 0);
  ok = ok && m_UpButton.Create(ui, u"▲", w - 54, 2, 16, 16, 0x24, 0, this, this, kUp, 0, 0);
  ok = ok && m_DownButton.Create(ui, u"▼", w - 54, 18, 16, 16, 0x24, 0, this, this, kDown, 0, 0);
  ok = ok && m_InputButton.Create(ui, u"電", w - 32, 6, 24, 24, 0x24, 0, this, this, kInput, 0, 0);
  if (!ok) return GW_RESULT_FAIL;
  m_CountText.SetTextColor(0xFF50463C);
  m_CounterText.SetTextColor(0xFF50463C);
  m_UpButton.m_nBtnKind = CGWButtonCtrl::kArrowUp;
  m_DownButton.m_nBtnKind = CGWButtonCtrl::kArrowDown;
  m_InputButton.m_nBtnKind = CGWButtonCtrl::kNumInput;
  return GW_RESULT_HANDLED;
}

int CBasketItemViewItemCtrl::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c,
                                       CGWBase* sender) {
  // The button's id says what to do (kUp, kDown or kInput) and the row's own id says to which row.
  if (code == GWBN_CLICKED && (sender == &m_UpButton || sender == &m_DownButton || sender == &m_InputButton))
    return PostNotify(GetOwner(), GWBN_CLICKED, sender->GetCtrlID(), GetCtrlID(), c, this);
  return CGWItemRowCtrl::OnCommand(code, a, b, c, sender);
}

void CBasketItemViewItemCtrl::SetItem(const CBasketItemViewItem* item) {
  if (item == nullptr) {
    m_Item = CBasketItemViewItem();
    m_IconView.DeleteAllItems();
    m_CountText.SetText(u"0");
    return;
  }
  // The row keeps its own copy, so Item() does not depend on the caller's object.
  m_Item.Assign(*item);
  ShowIcon(item->m_nIconFlag, item->m_nIconIndex, item->m_strName, 0);
  m_CountText.SetText(itemwnd::Digits(item->m_nCount).c_str());
}
