/*
 * Builds the start-up mode from its data and four tasks, and takes it down with the tasks first
 * and the data last.
 */
#include "StartupMode.h"

#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskModeDataStartup.h"
#include "CTaskStartup.h"
#include "CTaskStartupDraw.h"
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>

void EnterStartupMode(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataStartup>(CTaskModeDataStartup::kDataId);
  // Without the data no task is added, since the start-up and start-up draw tasks are both handed
  // its pointer.
  if (pData == nullptr) return;
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskStartup::kTaskId, new CTaskStartup(pData), 0);
  pTaskSys->AddTask(CTaskStartupDraw::kTaskId, new CTaskStartupDraw(pData), 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
}

void LeaveStartupMode(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskStartup::kTaskId, CTaskStartupDraw::kTaskId,
                           CTaskDrawFps::kTaskId});
  TakeModeData(CTaskModeDataStartup::kDataId);
}
