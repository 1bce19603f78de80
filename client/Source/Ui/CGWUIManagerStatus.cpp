// The play screen's status and choice windows as the rest of the client
// reaches them.
#include "CGWSelectFrame.h"
#include "CGWStatusInfo_TypeBar.h"
#include "CGWStatusInfo_TypeBox.h"
#include "CGWSystemMenu.h"
#include "CGWTargetFrame.h"
#include "CGWUIManager.h"

CGWSelectFrame* CGWUIManager::GetSelectFrm() const {
  return static_cast<CGWSelectFrame*>(GetPlayWindow(kWndSelect));
}

CGWStatusInfo_TypeBox* CGWUIManager::GetStatusInfoTypeBox() const {
  return static_cast<CGWStatusInfo_TypeBox*>(GetPlayWindow(kWndStatusBox));
}

CGWStatusInfo_TypeBar* CGWUIManager::GetStatusInfoTypeBar() const {
  return static_cast<CGWStatusInfo_TypeBar*>(GetPlayWindow(kWndStatusBar));
}

void CGWUIManager::UpdateOwnCharaHud() {
  SyncFieldView();
  // The battle shortcut bar, the chat windows and the skill name frame
  // follow the view once they are in this client.
  if (auto* pTarget = static_cast<CGWTargetFrame*>(GetPlayWindow(kWndTarget))) pTarget->UpdatePosition();
  if (auto* pMenu = static_cast<CGWSystemMenu*>(GetPlayWindow(kWndSysMenu))) pMenu->UpdatePosition();
  m_BattleStatus.UpdatePositions();
}
