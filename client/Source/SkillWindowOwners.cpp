/*
 * Routes technique and re-learn messages to the windows that show them. The message kind picks the
 * window, which is looked up at each call, and a window that is not there is skipped.
 */
#include "SkillWindowOwners.h"

#include "Ui/CGWRegetSkill.h"
#include "Ui/CGWSkillInfo.h"
#include "Ui/CGWTechFrame.h"
#include "Ui/CGWUIManager.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

#include "t_TechRecord.h"


namespace {

constexpr uint16_t kDeckEditState = 276;
constexpr int kShowActive = 0x401;

// Covers the id at 20 to 23 and the select byte at 24.
constexpr size_t kTechUpdateHead = 28;

// The shown technique's details as message 324 brought them (id at 20,
// list select at 24).
void RefreshSkillInfo(CGWSkillInfo* pInfo, const uint8_t* pMsg, size_t uSize) {
  if (pInfo == nullptr || pMsg == nullptr || uSize < kTechUpdateHead) return;
  const uint32_t dwTech = qvk::NGetLE32(pMsg + 20);
  const uint8_t bySelect = pMsg[24];
  if (dwTech != pInfo->GetTechId()) return;
  // The message names only the technique and its list, so the player's own record must already
  // hold the new details when this runs.
  const t_TechRecord* pTech = FindOwnTech(dwTech, bySelect);
  if (pTech == nullptr) return;
  // The description changes only when the record marks its note as set; the effects are refreshed
  // either way.
  if (pTech->m_dwUpdateFlags & t_TechRecord::kNoteSet) pInfo->SetDescription(pTech->m_Note.c_str());
  pInfo->RefreshEffects(bySelect);
}

}  // namespace

void ForwardToSkillWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (pManager == nullptr) return;
  if (eMsg == ENetOwnerMsg::TechFrameShow) {
    if (CGWBase* pTech = pManager->GetPlayWindow(kWndTech)) pTech->ShowWindow(kShowActive);
    return;
  }
  if (eMsg == ENetOwnerMsg::SkillDeckSlots) {
    if (auto* pTech = dynamic_cast<CGWTechFrame*>(pManager->GetPlayWindow(kWndTech))) pTech->RefreshDeckSize();
    return;
  }
  if (eMsg == ENetOwnerMsg::SkillDescription) return RefreshSkillInfo(pManager->GetSkillInfoFrm(), pMsg, uSize);
  auto* pRelearn = dynamic_cast<CGWRegetSkill*>(pManager->GetPlayWindow(kWndRegetSkill));
  if (pRelearn == nullptr) return;
  if (eMsg == ENetOwnerMsg::RelearnRefresh) {
    // Two messages arrive as this kind: the opening also brings the window up, while an answered
    // re-learning only asks for the list again.
    if (qvk::t_NNetMessangerData::GetType(pMsg) == kDeckEditState) pRelearn->ShowWindow(kShowActive);
    pRelearn->RequestList();
  } else if (eMsg == ENetOwnerMsg::RelearnAddTech) {
    pRelearn->Fill();
  }
}
