/*
 * Passes growth messages on to the windows they concern. Each message is offered to the creator
 * window's switch first, and only one it does not claim goes on to the information and transfer
 * windows. A creator message counts as claimed even when its window does not exist, and is then
 * dropped. The windows are fetched from the manager for each message and no pointer to them is
 * kept here.
 */
#include "GrowthWindowOwners.h"

#include "Growth/GrowthTransfer.h"
#include "Ui/CGWGrowthCreatorMainFrame.h"
#include "Ui/CGWGrowthItemInfoFrame.h"
#include "Ui/CGWGrowthTransferFrame.h"
#include "Ui/CGWUIManager.h"


namespace {

// The creator window's messages; true when the message is one of them.
bool ForwardToCreator(CGWUIManager& manager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  CGWGrowthCreatorMainFrame* pFrame = manager.GetGrowthCreatorFrm();
  switch (eMsg) {
    case ENetOwnerMsg::CreatorSetup:
      // A refused open still shows the menu.
      if (pFrame != nullptr) {
        pFrame->RecvOpen(pMsg, uSize);
        pFrame->ShowMenu();
      }
      return true;
    case ENetOwnerMsg::CreatorClose:
      if (pFrame != nullptr && pFrame->NpcId() != 0) pFrame->RecvCloseAsk();
      return true;
    case ENetOwnerMsg::CreatorResult:
      if (pFrame != nullptr) pFrame->RecvResult(pMsg, uSize);
      return true;
    case ENetOwnerMsg::CreatorRefused:
      if (pFrame != nullptr) pFrame->RecvRefused();
      return true;
    case ENetOwnerMsg::CreatorState:
      if (pFrame != nullptr) pFrame->RecvState(pMsg, uSize);
      return true;
    default:
      return false;
  }
}

// The question (413): the window opened for its id, shown on the giving side, then the question read.
void OpenTransfer(CGWUIManager& manager, const uint8_t* pMsg, size_t uSize) {
  t_GrowthTransferAsk ask;
  // Decoded here only for the id and the side needed to open the window; RecvAsk gets the raw
  // message again. A message that cannot be read opens nothing.
  if (!ReadGrowthTransferAsk(pMsg, uSize, ask) || !manager.OpenGrowthTransfer(ask.m_dwTransferId, ask.m_bGiving))
    return;
  // The frame is used without a null test, relying on OpenGrowthTransfer having just returned
  // true.
  manager.GetGrowthTransferFrm()->RecvAsk(pMsg, uSize);
}

}  // namespace

void ForwardToGrowthWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  // The null test must stay first, as the call after it dereferences the manager.
  if (pManager == nullptr || ForwardToCreator(*pManager, eMsg, pMsg, uSize)) return;
  if (eMsg == ENetOwnerMsg::GrowthItemInfo) {
    if (CGWGrowthItemInfoFrame* pInfo = pManager->GetGrowthItemInfoFrm()) pInfo->RecvInfo(pMsg, uSize);
  } else if (eMsg == ENetOwnerMsg::GrowthTransferOpen) {
    OpenTransfer(*pManager, pMsg, uSize);
  } else if (eMsg == ENetOwnerMsg::GrowthTransferClose) {
    pManager->CloseGrowthTransfer();
  } else if (eMsg == ENetOwnerMsg::GrowthTransferOffer) {
    if (CGWGrowthTransferFrame* pFrame = pManager->GetGrowthTransferFrm()) pFrame->RecvOffer(pMsg, uSize);
  }
}
