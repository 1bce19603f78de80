// The item windows of the play screen as the UI manager reaches them.
#include "CActorCl.h"
#include "CGWCookingFrame.h"
#include "CGWInventoryFrame.h"
#include "CGWRepair.h"
#include "CGWRefine.h"
#include "CGWUIManager.h"

CGWInventoryFrame* CGWUIManager::GetInventoryFrm() const {
  return dynamic_cast<CGWInventoryFrame*>(GetPlayWindow(kWndInventory));
}

CGWCookingFrame* CGWUIManager::GetCookingFrm() const {
  return dynamic_cast<CGWCookingFrame*>(GetPlayWindow(kWndCooking));
}

CGWRepair* CGWUIManager::GetRepairFrm() const {
  return dynamic_cast<CGWRepair*>(GetPlayWindow(kWndRepair));
}

CGWRefine* CGWUIManager::GetRefineFrm() const {
  return dynamic_cast<CGWRefine*>(GetPlayWindow(kWndRefine));
}

void CGWUIManager::UpdateOwnCharaWindows(const CActorCl* pActor, uint32_t dwFlags) {
  if (pActor == nullptr || pActor->m_byOwn == 0) return;
  CGWCookingFrame* pCooking = GetCookingFrm();
  if ((dwFlags & kOwnCooking) && pCooking != nullptr && pCooking->IsWindowVisible(false)) pCooking->Refresh();
  CGWRepair* pRepair = GetRepairFrm();
  if ((dwFlags & kOwnRepair) && pRepair != nullptr && pRepair->IsWindowVisible(false)) pRepair->RefreshList();
  CGWInventoryFrame* pInventory = GetInventoryFrm();
  if (pInventory == nullptr) return;
  if (dwFlags & kOwnItems) pInventory->RefreshFromOwnItems();
  if ((dwFlags & kOwnMoney) && pActor->m_pMoney != nullptr)
    pInventory->SetMoney(static_cast<int32_t>(pActor->m_pMoney->m_dwAmount));
}
