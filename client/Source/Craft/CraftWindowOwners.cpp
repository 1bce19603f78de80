#include "Craft/CraftWindowOwners.h"

#include "Ui/CGWElementalRefine.h"
#include "Ui/CGWRefine.h"
#include "Ui/CGWRepair.h"
#include "Ui/CGWUIManager.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace {

// Message 325: the window id at 12, the open flag at 16, the selection at 20 and 24.
constexpr size_t kSelectAAt = 20, kSelectBAt = 24;

bool Is(const char* pszOwner, const char* pszName) {
  return std::strcmp(pszOwner, pszName) == 0;
}

}  // namespace

bool ForwardToCraftWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return false;
  if (Is(pszOwner, "CGWRepair::Start")) {
    if (CGWRepair* pRepair = pManager->GetRepairFrm()) {
      pRepair->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pRepair->Open();
    }
    return true;
  }
  if (Is(pszOwner, "CGWElementalRefine::Start")) {
    if (CGWElementalRefine* pElm = pManager->GetElmRefineFrm()) {
      pElm->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pElm->Open();
    }
    return true;
  }
  if (Is(pszOwner, "CGWElementalRefine::RecvResult")) {
    if (CGWElementalRefine* pElm = pManager->GetElmRefineFrm()) pElm->OnElmRefineOutcome(pMsg, uSize);
    return true;
  }
  CGWRefine* pRefine = pManager->GetRefineFrm();
  if (Is(pszOwner, "CGWRefine::Start")) {
    if (pRefine != nullptr) {
      pRefine->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pRefine->Open();
    }
    return true;
  }
  if (Is(pszOwner, "CGWRefine::RecvResult")) {
    if (pRefine != nullptr) pRefine->OnRefineList(pMsg, uSize);
    return true;
  }
  if (Is(pszOwner, "CGWRefine::RecvCheckRes")) {
    if (pRefine != nullptr) pRefine->OnRefineOutcome(pMsg, uSize);
    return true;
  }
  return false;
}
