#include "Battle/BattleWindows.h"

#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "Ui/CGWBtlEnemyListFrame.h"
#include "Ui/CGWUIManager.h"

#include <cstring>

CGWBtlEnemyListFrame* FindBtlEnemyList() {
  const CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetBtlEnemyListFrm() : nullptr;
}

bool ForwardToBattleWindows(CGWUIManager* pManager, const char* pszOwner, const uint8_t* /*pMsg*/,
                            size_t /*uSize*/) {
  const bool bShow = std::strcmp(pszOwner, "CGWUIManager::ShowBtlEnemyList") == 0;
  if (!bShow && std::strcmp(pszOwner, "CGWUIManager::ShowBtlEnemyList hide") != 0) return false;
  if (pManager != nullptr) pManager->ShowBtlEnemyList(false, bShow);
  return true;
}
