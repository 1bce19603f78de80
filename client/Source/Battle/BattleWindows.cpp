/*
 * Finds the battle enemy list and turns battle messages into calls on the UI manager.
 */
#include "Battle/BattleWindows.h"

#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "Ui/CGWBtlEnemyListFrame.h"
#include "Ui/CGWUIManager.h"


CGWBtlEnemyListFrame* FindBtlEnemyList() {
  const CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pUIManager != nullptr ? pGame->m_pUIManager->GetBtlEnemyListFrm() : nullptr;
}

void ForwardToBattleWindows(CGWUIManager* pManager, ENetOwnerMsg eMsg, const uint8_t* /*pMsg*/,
                            size_t /*uSize*/) {
  // EnemyListShow passes true; every other message passes false.
  if (pManager != nullptr) pManager->ShowBtlEnemyList(false, eMsg == ENetOwnerMsg::EnemyListShow);
}
