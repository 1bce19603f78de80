#include "GrowthWindowOwners.h"

#include "Growth/GrowthTransfer.h"
#include "Ui/CGWGrowthCreatorMainFrame.h"
#include "Ui/CGWGrowthItemInfoFrame.h"
#include "Ui/CGWGrowthTransferFrame.h"
#include "Ui/CGWUIManager.h"

#include <cstring>

namespace {

constexpr char kCreator[] = "CGWGrowthCreatorMainFrame::";

bool ForwardToCreator(CGWUIManager& manager, const char* pszOp, const uint8_t* pMsg, size_t uSize) {
  CGWGrowthCreatorMainFrame* pFrame = manager.GetGrowthCreatorFrm();
  if (pFrame == nullptr) return false;
  if (std::strcmp(pszOp, "Setup") == 0) {
    // A refused open still shows the menu.
    pFrame->RecvOpen(pMsg, uSize);
    pFrame->ShowMenu();
  } else if (std::strcmp(pszOp, "Close") == 0) {
    if (pFrame->NpcId() != 0) pFrame->RecvCloseAsk();
  } else if (std::strcmp(pszOp, "RecvResult") == 0) {
    pFrame->RecvResult(pMsg, uSize);
  } else if (std::strcmp(pszOp, "RecvRefused") == 0) {
    pFrame->RecvRefused();
  } else if (std::strcmp(pszOp, "RecvState") == 0) {
    pFrame->RecvState(pMsg, uSize);
  } else {
    return false;
  }
  return true;
}

// The question (413): the window opened for its id, shown on the giving side, then the question read.
void OpenTransfer(CGWUIManager& manager, const uint8_t* pMsg, size_t uSize) {
  t_GrowthTransferAsk ask;
  if (!ReadGrowthTransferAsk(pMsg, uSize, ask) || !manager.OpenGrowthTransfer(ask.m_dwTransferId, ask.m_bGiving))
    return;
  manager.GetGrowthTransferFrm()->RecvAsk(pMsg, uSize);
}

}  // namespace

bool ForwardToGrowthWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return false;
  if (std::strncmp(pszOwner, kCreator, sizeof kCreator - 1) == 0)
    return ForwardToCreator(*pManager, pszOwner + sizeof kCreator - 1, pMsg, uSize);
  if (std::strcmp(pszOwner, "CGWGrowthItemInfoFrame::RecvInfo") == 0) {
    if (CGWGrowthItemInfoFrame* pInfo = pManager->GetGrowthItemInfoFrm()) pInfo->RecvInfo(pMsg, uSize);
  } else if (std::strcmp(pszOwner, "CGWUIManager::OpenGrowthTransfer") == 0) {
    OpenTransfer(*pManager, pMsg, uSize);
  } else if (std::strcmp(pszOwner, "CGWUIManager::CloseGrowthTransfer") == 0) {
    pManager->CloseGrowthTransfer();
  } else if (std::strcmp(pszOwner, "CGWGrowthTransferFrame::RecvClose") == 0) {
    if (CGWGrowthTransferFrame* pFrame = pManager->GetGrowthTransferFrm()) pFrame->RecvOffer(pMsg, uSize);
  } else {
    return false;
  }
  return true;
}
