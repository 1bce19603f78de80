// The pending notices and the character information as the rest of the
// client reaches them.
#include "CGWCharaInfo.h"
#include "CGWMiniMap.h"
#include "CGWPenInfo.h"
#include "CGWReturnHomeFrame.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CInfoIconList.h"

namespace {

constexpr int kNoticeSound = 9;

}  // namespace

// The sound is played on each call that finds the icon list, whether or not this kind is already
// in it.
void CGWUIManager::ShowInfoIcon(uint32_t dwKind) {
  if (m_pInfoIconMan == nullptr) return;
  if (m_pUISystem != nullptr) m_pUISystem->PlayUISound(kNoticeSound);
  m_pInfoIconMan->Add(dwKind);
}

void CGWUIManager::HideInfoIcon(uint32_t dwKind) {
  if (m_pInfoIconMan != nullptr) m_pInfoIconMan->Remove(dwKind);
}

// Sets the lottery notice to the state given by bShow; it does not flip the present one.
void CGWUIManager::ToggleInfoIcon(bool bShow) {
  if (bShow)
    ShowInfoIcon(CInfoIconList::kLottery);
  else
    HideInfoIcon(CInfoIconList::kLottery);
}

void CGWUIManager::UpdateInfoIcons() {
  if (m_pInfoIconMan == nullptr) return;
  // The list learns through this callback whether a window is visible, so it needs no access to
  // the window slots. A window that does not exist counts as not visible.
  m_pInfoIconMan->Update([this](uint32_t dwWindowId) {
    const CGWBase* pWnd = GetPlayWindow(dwWindowId);
    return pWnd != nullptr && (pWnd->GetStyle() & GWS_VISIBLE) != 0;
  });
}

// The cast is unchecked: the slot must hold a CGWCharaInfo or nothing. GetMiniMap and
// GetPenInfoFrm rely on the same rule for their slots.
CGWCharaInfo* CGWUIManager::GetCharaInfoFrm() const {
  return static_cast<CGWCharaInfo*>(GetPlayWindow(kWndCharaInfo));
}

// Brings three windows up to date independently; one that is missing is passed over and does not
// keep the others from their step.
void CGWUIManager::OnFloorConstructed() {
  if (CGWStatusInfo_TypeBox* pBox = GetStatusInfoTypeBox()) pBox->RefreshFromOwnChara();
  if (CGWCharaInfo* pInfo = GetCharaInfoFrm()) pInfo->CloseIfOpen();
  if (CGWMiniMap* pMap = GetMiniMap()) pMap->UpdateCaption();
}

CGWMiniMap* CGWUIManager::GetMiniMap() const {
  return static_cast<CGWMiniMap*>(GetPlayWindow(kWndMiniMap));
}

void CGWUIManager::RefreshMiniMap() {
  if (CGWMiniMap* pMap = GetMiniMap()) pMap->Reanchor();
}

void CGWUIManager::EnableReturnHome(bool bEnable) {
  if (auto* pFrame = static_cast<CGWReturnHomeFrame*>(GetPlayWindow(kWndReturnHome))) pFrame->EnableButton(bEnable);
}

CGWPenInfo* CGWUIManager::GetPenInfoFrm() const {
  return static_cast<CGWPenInfo*>(GetPlayWindow(kWndPenInfo));
}

void CGWUIManager::UpdatePenInfo() {
  if (CGWPenInfo* pQuest = GetPenInfoFrm(); CGWBase::IsCreated(pQuest)) pQuest->CheckQuest();
}

// Hiding always goes through, but showing needs a quest. Without one the call leaves the window as
// it is and does not hide it.
void CGWUIManager::ShowPenInfo(bool bShow) {
  CGWPenInfo* pQuest = GetPenInfoFrm();
  if (pQuest == nullptr) return;
  if (!bShow)
    pQuest->ShowWindow(GW_SW_HIDE);
  else if (pQuest->HasQuest())
    pQuest->ShowWindow(GW_SW_NORMAL);
}
