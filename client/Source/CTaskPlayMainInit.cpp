/*
 * Queues one successor task and ends itself within Init. Without a context or an actor manager it
 * returns before either step and stays alive, idle.
 */
#include "CTaskPlayMainInit.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CMyCharaDataCl.h"
#include "CTaskPlayMainFirstData.h"
#include "CTaskPlayMainFloorConstruct.h"
#include "PlayMainMode.h"

#include <Gam_CNBaseGame.h>

void CTaskPlayMainInit::Init() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || !pContext->HasActorManager()) return;
  pContext->PurgeCaches(false);
  CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  qvk::CNTaskSys* pTaskSys = pContext->m_pTaskSys;
  if (own.m_dwBattleState != 0)
    AddPlayTask(pTaskSys, CTaskPlayMainFirstData::kTaskId, new CTaskPlayMainFirstData(m_pData));
  else
    AddPlayTask(pTaskSys, CTaskPlayMainFloorConstruct::kTaskId, new CTaskPlayMainFloorConstruct(m_pData));
  // Cleared only after the choice above has read it, so the next run builds the floor unless the
  // state is set again.
  own.m_dwBattleState = 0;
  Kill(KILL_NOW);
  if (g_pGameInterface != nullptr && g_pGameInterface->m_pBaseGame != nullptr)
    g_pGameInterface->m_pBaseGame->ResetFrameClock();
}
