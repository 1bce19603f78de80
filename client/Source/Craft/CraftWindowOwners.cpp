/*
 * Hands each crafting message to the window that owns it. An opening message first gives the
 * window its selection and then opens it; a result message is passed on whole for the window to
 * decode. A window that the manager does not have simply drops its message.
 */
#include "Craft/CraftWindowOwners.h"

#include "Ui/CGWElementalRefine.h"
#include "Ui/CGWRefine.h"
#include "Ui/CGWRepair.h"
#include "Ui/CGWUIManager.h"

#include <Net_LeBytes.h>


namespace {

// Message 325: the window id at 12, the open flag at 16, the selection at 20 and 24.
constexpr size_t kSelectAAt = 20, kSelectBAt = 24;

}  // namespace

void ForwardToCraftWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return;
  if (eMsg == ENetOwnerMsg::RepairStart) {
    if (CGWRepair* pRepair = pManager->GetRepairFrm()) {
      // The selection is set before Open, so the window already has it when it opens.
      pRepair->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pRepair->Open();
    }
    return;
  }
  if (eMsg == ENetOwnerMsg::ElmRefineStart) {
    if (CGWElementalRefine* pElm = pManager->GetElmRefineFrm()) {
      pElm->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pElm->Open();
    }
    return;
  }
  if (eMsg == ENetOwnerMsg::ElmRefineResult) {
    if (CGWElementalRefine* pElm = pManager->GetElmRefineFrm()) pElm->OnElmRefineOutcome(pMsg, uSize);
    return;
  }
  CGWRefine* pRefine = pManager->GetRefineFrm();
  if (eMsg == ENetOwnerMsg::RefineStart) {
    if (pRefine != nullptr) {
      pRefine->SetSelectContext(qvk::NGetLE32(pMsg + kSelectAAt), qvk::NGetLE32(pMsg + kSelectBAt));
      pRefine->Open();
    }
    return;
  }
  if (eMsg == ENetOwnerMsg::RefineResult) {
    // RefineResult brings the candidate list, not the final result; that one arrives as
    // RefineCheckRes below.
    if (pRefine != nullptr) pRefine->OnRefineList(pMsg, uSize);
    return;
  }
  if (eMsg == ENetOwnerMsg::RefineCheckRes && pRefine != nullptr) pRefine->OnRefineOutcome(pMsg, uSize);
}
