#include "GrowthWindowOwners.h"

#include "Ui/CGWGrowthCreatorMainFrame.h"
#include "Ui/CGWUIManager.h"

#include <cstring>

bool ForwardToGrowthWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr || std::strncmp(pszOwner, "CGWGrowthCreatorMainFrame::", 27) != 0) return false;
  CGWGrowthCreatorMainFrame* pFrame = pManager->GetGrowthCreatorFrm();
  if (pFrame == nullptr) return false;
  const char* pszOp = pszOwner + 27;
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
