/*
 * Resets the shared phase and progress when constructed, then checks on each input step until the
 * play data exists, adds the connect task and ends.
 */
#include "CTaskPlayInInit.h"

#include "CGameContextCl.h"
#include "CTaskGsConnect.h"
#include "CTaskModeDataPlayIn.h"
#include "GameModes.h"

#include <Gam_CNTaskSys.h>

CTaskPlayInInit::CTaskPlayInInit(CTaskModeDataPlayIn* pData) : m_pData(pData) {
  m_pData->m_dwPhase = CTaskModeDataPlayIn::kPhaseInit;
  m_pData->m_dwProgress = 0;
}

void CTaskPlayInInit::Exec(const qvk::t_NTaskFrameInfo& info) {
  const CGameContextCl* pContext = GetGameContext();
  if (!IsModeInputStep(info) || pContext == nullptr || !pContext->HasActorManager()) return;
  auto* pNext = new CTaskGsConnect(m_pData);
  // A task that was not accepted is still owned here and is deleted.
  if (info.m_pTaskSys->AddTask(CTaskGsConnect::kTaskId, pNext, 0) == nullptr) delete pNext;
  Kill(KILL_NOW);
}
