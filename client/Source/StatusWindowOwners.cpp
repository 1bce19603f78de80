/*
 * Passes server messages on to the windows of the UI manager that show them.
 * ForwardToStatusWindows picks the window by message kind; most kinds end in a single call, while
 * the server's choice is unpacked here. For that, OpenServerSelect empties the frame and
 * AddServerChoices refills it from the records behind the message head.
 */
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


namespace {

constexpr uint16_t kChoiceRecord = 171;
// Text from 4, 40 units of 2 bytes, reaches 84; the value takes 84 to 87 and the enabled byte is
// at 88, which makes 89.
constexpr size_t kChoiceSize = 89;
constexpr size_t kChoiceTextAt = 4;
constexpr size_t kChoiceTextUnits = 40;
constexpr size_t kChoiceValueAt = 84;
constexpr size_t kChoiceEnabledAt = 88;
constexpr size_t kSelectHead = 32;

}  // namespace

// Appends to what the frame already holds, and the result tells whether it has any choice at all.
// The caller must clear it first, or old choices would count.
bool AddServerChoices(CGWSelectFrame& frame, const uint8_t* pMsg, size_t uSize) {
  if (uSize <= kSelectHead) return false;
  CChunkRun run(pMsg, uSize, kSelectHead, "CGWSelectFrame", 212);
  while (const uint8_t* r = run.Next()) {
    const size_t uRecord = t_ChunkDataHead::GetSize(r);
    // Records of another id or too short for all fields are passed over, and the walk goes on.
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
  // Without the actor the message is dropped and the frame stays as it was.
  if (FindActorOrRequestCl(qvk::NGetLE64(pMsg + 12), qvk::NGetLE32(pMsg + 20), true) == nullptr) return;
  CGWSelectFrame* pFrame = pManager->GetSelectFrm();
  if (pFrame == nullptr) return;
  // Hiding comes before refilling, so a message without usable choices leaves the frame closed.
  pManager->ShowSelectFrm(false);
  pFrame->ClearChoices();
  // A frame without choices is never shown.
  if (!AddServerChoices(*pFrame, pMsg, uSize)) return;
  pFrame->Open(qvk::NGetLE32(pMsg + 24), qvk::NGetLE32(pMsg + 28));
  pManager->ShowSelectFrm(true);
}

}  // namespace

// A null manager and kinds not listed are ignored.
void ForwardToStatusWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return;
  switch (eMsg) {
    case ENetOwnerMsg::SelectOpen:
      return OpenServerSelect(pManager, pMsg, uSize);
    case ENetOwnerMsg::SelectHide:
      return pManager->ShowSelectFrm(false);
    case ENetOwnerMsg::ReturnHomeShow:
    case ENetOwnerMsg::ReturnHomeHide:
      return pManager->ShowReturnHome(eMsg == ENetOwnerMsg::ReturnHomeShow);
    case ENetOwnerMsg::ReturnHomeEnable:
    case ENetOwnerMsg::ReturnHomeDisable:
      return pManager->EnableReturnHome(eMsg == ENetOwnerMsg::ReturnHomeEnable);
    case ENetOwnerMsg::QuestInfo:
      if (CGWPenInfo* pQuest = pManager->GetPenInfoFrm()) pQuest->RecvQuestInfo(pMsg, uSize);
      return;
    case ENetOwnerMsg::QuestResetPage:
      // Only a window in the offer state is reset and hidden; in another state it stays as it is.
      if (CGWPenInfo* pQuest = pManager->GetPenInfoFrm(); pQuest != nullptr && pQuest->GetState() == CGWPenInfo::kOffer) {
        pQuest->ResetPage(true);
        pManager->ShowPenInfo(false);
      }
      return;
    case ENetOwnerMsg::CharaInfoRefresh:
      if (CGWCharaInfo* pInfo = pManager->GetCharaInfoFrm()) pInfo->Refresh(true);
      return;
    case ENetOwnerMsg::StatusName:
      return pManager->UpdateStatusName();
    case ENetOwnerMsg::StatusFlag:
      return pManager->UpdateStatusFlag();
    case ENetOwnerMsg::StatusSignboard:
      return pManager->RefreshStatusSignboard();
    default:
      return;
  }
}
