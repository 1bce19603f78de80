/*
 * Clears up after a game mode: its data leaves the context's map, and its tasks are killed by id,
 * absent ones being skipped.
 */
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>

void TakeModeData(int32_t nDataId) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pDataMap != nullptr) pContext->m_pDataMap->Take(nDataId);
}

void KillModeTasks(qvk::CNTaskSys* pTaskSys, std::initializer_list<uint32_t> taskIds) {
  for (const uint32_t id : taskIds) {
    if (qvk::CNTask* pTask = pTaskSys->FindTask(id)) pTaskSys->KillTask(pTask, qvk::CNTask::KILL_NOW);
  }
}
