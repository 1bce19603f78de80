#include "StatusWindowOwners.h"

#include "ActorCreate.h"
#include "CChunkRun.h"
#include "RecordFields.h"
#include "Ui/CGWCharaInfo.h"
#include "Ui/CGWPenInfo.h"
#include "Ui/CGWSelectFrame.h"
#include "Ui/CGWUIManager.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>

#include <cstring>

namespace {

constexpr uint16_t kChoiceRecord = 171;
constexpr size_t kChoiceSize = 89;
constexpr size_t kChoiceTextAt = 4;
constexpr size_t kChoiceTextUnits = 40;
constexpr size_t kChoiceValueAt = 84;
constexpr size_t kChoiceEnabledAt = 88;
constexpr size_t kSelectHead = 32;

}  // namespace

bool AddServerChoices(CGWSelectFrame& frame, const uint8_t* pMsg, size_t uSize) {
  if (uSize <= kSelectHead) return false;
  CChunkRun run(pMsg, uSize, kSelectHead, "CGWSelectFrame", 212);
  while (const uint8_t* r = run.Next()) {
    const size_t uRecord = t_ChunkDataHead::GetSize(r);
    if (t_ChunkDataHead::GetId(r) != kChoiceRecord || uRecord < kChoiceSize) continue;
    frame.AddChoice(recfield::TextN(r, uRecord, kChoiceTextAt, kChoiceTextUnits).c_str(),
                    recfield::U32(r, kChoiceValueAt), r[kChoiceEnabledAt] != 0);
  }
  return !frame.Choices().empty();
}

namespace {

// The server's choice: the frame is cleared and hidden, then filled from the
// choice records and shown.
void OpenServerSelect(CGWUIManager* pManager, const uint8_t* pMsg, size_t uSize) {
  if (FindActorOrRequestCl(qvk::NGetLE64(pMsg + 12), qvk::NGetLE32(pMsg + 20), true) == nullptr) return;
  CGWSelectFrame* pFrame = pManager->GetSelectFrm();
  if (pFrame == nullptr) return;
  pManager->ShowSelectFrm(false);
  pFrame->ClearChoices();
  // A frame without choices is never shown.
  if (!AddServerChoices(*pFrame, pMsg, uSize)) return;
  pFrame->Open(qvk::NGetLE32(pMsg + 24), qvk::NGetLE32(pMsg + 28));
  pManager->ShowSelectFrm(true);
}

}  // namespace

bool ForwardToStatusWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return false;
  if (std::strcmp(pszOwner, "CGWSelectFrame::Open") == 0) {
    OpenServerSelect(pManager, pMsg, uSize);
    return true;
  }
  if (std::strcmp(pszOwner, "CGWUIManager::ShowSelectFrm hide") == 0) {
    pManager->ShowSelectFrm(false);
    return true;
  }
  for (const char* pszShow : {"CGWUIManager::ShowReturnHome", "CGWUIManager::ShowReturnHome hide"}) {
    if (std::strcmp(pszOwner, pszShow) != 0) continue;
    pManager->ShowReturnHome(std::strchr(pszShow, ' ') == nullptr);
    return true;
  }
  for (const char* pszEnable : {"CGWUIManager::EnableReturnHome", "CGWUIManager::EnableReturnHome off"}) {
    if (std::strcmp(pszOwner, pszEnable) != 0) continue;
    pManager->EnableReturnHome(std::strchr(pszEnable, ' ') == nullptr);
    return true;
  }
  if (std::strcmp(pszOwner, "CGWPenInfo::RecvQuestInfo") == 0) {
    if (CGWPenInfo* pQuest = pManager->GetPenInfoFrm()) pQuest->RecvQuestInfo(pMsg, uSize);
    return true;
  }
  if (std::strcmp(pszOwner, "CGWPenInfo::ResetPage") == 0) {
    CGWPenInfo* pQuest = pManager->GetPenInfoFrm();
    if (pQuest != nullptr && pQuest->GetState() == CGWPenInfo::kOffer) {
      pQuest->ResetPage(true);
      pManager->ShowPenInfo(false);
    }
    return true;
  }
  if (std::strcmp(pszOwner, "CGWCharaInfo::Refresh") == 0) {
    if (CGWCharaInfo* pInfo = pManager->GetCharaInfoFrm()) pInfo->Refresh(true);
    return true;
  }
  if (std::strcmp(pszOwner, "CGWUIManager::UpdateStatusName") == 0) {
    pManager->UpdateStatusName();
    return true;
  }
  if (std::strcmp(pszOwner, "CGWUIManager::UpdateStatusFlag") == 0) {
    pManager->UpdateStatusFlag();
    return true;
  }
  if (std::strcmp(pszOwner, "CGWUIManager::UpdateOwnCharaWindows status") == 0) {
    pManager->RefreshStatusSignboard();
    return true;
  }
  return false;
}
