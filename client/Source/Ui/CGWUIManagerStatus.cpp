// The play screen's status and choice windows as the rest of the client
// reaches them.
#include "CGWBtlScutFrame.h"
#include "CGWChatWndManager.h"
#include "CGWSelectFrame.h"
#include "CGWSkillNameFrame.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWSystemMenu.h"
#include "CGWTargetFrame.h"
#include "CGWUIManager.h"

// The cast is unchecked, so the window kept under kWndSelect has to be a CGWSelectFrame; a null
// lookup stays null.
CGWSelectFrame* CGWUIManager::GetSelectFrm() const {
  return static_cast<CGWSelectFrame*>(GetPlayWindow(kWndSelect));
}

CGWStatusInfo_TypeBox* CGWUIManager::GetStatusInfoTypeBox() const {
  return static_cast<CGWStatusInfo_TypeBox*>(GetPlayWindow(kWndStatusBox));
}

CGWStatusInfo_TypeBar* CGWUIManager::GetStatusInfoTypeBar() const {
  return static_cast<CGWStatusInfo_TypeBar*>(GetPlayWindow(kWndStatusBar));
}

// Looks each frame up on every call and skips an absent one, so the call also works while only
// some of them exist. SyncFieldView and m_BattleStatus are called regardless.
void CGWUIManager::UpdateOwnCharaHud() {
  SyncFieldView();
  if (CGWBtlScutFrame* pBar = GetBtlScutFrm()) pBar->UpdatePosition();
  if (auto* pTarget = static_cast<CGWTargetFrame*>(GetPlayWindow(kWndTarget))) pTarget->UpdatePosition();
  if (m_pChatManager != nullptr) m_pChatManager->RefreshWindows();
  if (auto* pMenu = static_cast<CGWSystemMenu*>(GetPlayWindow(kWndSysMenu))) pMenu->UpdatePosition();
  m_BattleStatus.UpdatePositions();
  if (auto* pName = static_cast<CGWSkillNameFrame*>(GetPlayWindow(kWndSkillName))) pName->UpdatePosition();
}
