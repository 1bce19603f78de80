/*
 * Forwards item and money changes to the bank frame, looked up through the UI manager on each
 * call, and drops them when it is absent.
 */
#include "BankWindowLink.h"

#include "CGameContextCl.h"
#include "CItemRecordCl.h"
#include "Ui/CGWBankFrame.h"
#include "Ui/CGWUIManager.h"

namespace {

CGWBankFrame* BankFrame() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetBankFrm() : nullptr;
}

}  // namespace

void BankPutIn(int32_t nIndex, const CItemRecordCl& item) {
  if (CGWBankFrame* pBank = BankFrame()) pBank->PutItem(nIndex, item);
}

void BankTakeOut(const t_ItemKey& key) {
  if (CGWBankFrame* pBank = BankFrame()) pBank->TakeItem(key);
}

void SetBankMoney(uint32_t dwAmount) {
  CGWBankFrame* pBank = BankFrame();
  // Items are passed on even to a hidden frame, money only to a visible one.
  if (pBank != nullptr && pBank->IsWindowVisible(false)) pBank->SetBankMoney(dwAmount);
}
