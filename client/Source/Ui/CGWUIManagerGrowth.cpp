/*
 * Gives typed access to the growth windows of the play screen and opens and closes the transfer
 * window, bringing up the inventory beside it.
 */
#include "CGWUIManager.h"

#include "CGWGrowthCreatorMainFrame.h"
#include "CGWGrowthItemInfoFrame.h"
#include "CGWGrowthTransferFrame.h"
#include "CGWPlayWindows.h"
#include "CGWUISystem.h"

// Gives null both when the slot is empty and when it holds a window of another type, so callers
// need only one test.
CGWGrowthCreatorMainFrame* CGWUIManager::GetGrowthCreatorFrm() const {
  return dynamic_cast<CGWGrowthCreatorMainFrame*>(GetPlayWindow(kWndGrowthCreator));
}

CGWGrowthItemInfoFrame* CGWUIManager::GetGrowthItemInfoFrm() const {
  return dynamic_cast<CGWGrowthItemInfoFrame*>(GetPlayWindow(kWndGrowthInfo));
}

CGWGrowthTransferFrame* CGWUIManager::GetGrowthTransferFrm() const {
  return dynamic_cast<CGWGrowthTransferFrame*>(GetPlayWindow(kWndGrowthTransfer));
}

bool CGWUIManager::OpenGrowthTransfer(uint32_t dwTransferId, bool bShow) {
  CGWGrowthTransferFrame* pFrame = GetGrowthTransferFrm();
  if (pFrame == nullptr) return false;
  CGWBase* pInventory = GetPlayWindow(kWndInventory);
  if (pInventory != nullptr && (!pInventory->IsWindowVisible(false) || (pInventory->GetStyle() & GWS_MINIMIZED)))
    pInventory->ShowWindow(GW_SW_NORMAL);
  // Asked for another id, the visible frame is emptied and hidden first, so the next block treats
  // it as closed. Open with 5 and asked for 7, it is reset, hidden, given 7 and shown if bShow is
  // set. Asked for 5 again, it keeps its contents.
  if (pFrame->IsWindowVisible(false) && pFrame->AskedId() != dwTransferId) {
    pFrame->Reset();
    pFrame->ShowWindow(GW_SW_HIDE);
  }
  if (!pFrame->IsWindowVisible(false)) {
    pFrame->SetTransferId(dwTransferId);
    if (bShow) pFrame->ShowWindow(GW_SW_NORMAL);
  }
  if (m_pUISystem != nullptr) m_pUISystem->PlayUISound6();
  return true;
}

void CGWUIManager::CloseGrowthTransfer() {
  CGWGrowthTransferFrame* pFrame = GetGrowthTransferFrm();
  if (pFrame == nullptr || !pFrame->IsWindowVisible(false)) return;
  pFrame->Reset();
  pFrame->ShowWindow(GW_SW_HIDE);
}
