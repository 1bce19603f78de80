/*
 * Finds the shop, bank and trade windows among the play windows and carries the trade window
 * through opening and closing. The lookups give null for a missing window and for one of another
 * type, and the operations then do nothing or answer false.
 */
#include "CGWUIManager.h"

#include "CGWBankFrame.h"
#include "CGWPlayWindows.h"
#include "CGWShopFrame.h"
#include "CGWTradeFrame.h"
#include "CGWUISystem.h"

CGWShopFrame* CGWUIManager::GetShopFrm() const {
  return dynamic_cast<CGWShopFrame*>(GetPlayWindow(kWndShop));
}

CGWBankFrame* CGWUIManager::GetBankFrm() const {
  return dynamic_cast<CGWBankFrame*>(GetPlayWindow(kWndBank));
}

CGWTradeFrame* CGWUIManager::GetTradeFrm() const {
  return dynamic_cast<CGWTradeFrame*>(GetPlayWindow(kWndTrade));
}

void CGWUIManager::OpenTrade(uint32_t dwTradeId, const char16_t* pszOwn, const char16_t* pszPartner) {
  CGWTradeFrame* pFrame = GetTradeFrm();
  if (pFrame == nullptr) return;
  // A window showing another trade is emptied and hidden first, so it can be set up afresh below.
  // With trade 7 on screen, id 7 changes nothing and id 8 restarts it.
  if (pFrame->IsWindowVisible(false) && pFrame->GetTradeId() != dwTradeId) {
    pFrame->ClearItems();
    pFrame->ShowWindow(GW_SW_HIDE);
  }
  if (pFrame->IsWindowVisible(false)) return;
  pFrame->Reset(dwTradeId);
  pFrame->SetNames(pszOwn, pszPartner);
  pFrame->ShowWindow(GW_SW_NORMAL);
  if (m_pUISystem != nullptr) m_pUISystem->PlayUISound6();
}

void CGWUIManager::CloseTrade() {
  CGWTradeFrame* pFrame = GetTradeFrm();
  if (pFrame == nullptr || !pFrame->IsWindowVisible(false)) return;
  pFrame->ClearItems();
  pFrame->ShowWindow(GW_SW_HIDE);
}

bool CGWUIManager::BankAcceptsFromInventory(const t_ItemKey& key) const {
  const CGWBankFrame* pBank = GetBankFrm();
  return pBank != nullptr && pBank->CanDropFromInventory(CGWBankFrame::kInventoryWnd, key);
}
