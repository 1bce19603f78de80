/*
 * Starts the mode by adding its four tasks to the task system and ends it by killing them under
 * the same ids. The two lists must agree: a task added here but not named on leaving would outlive
 * the mode.
 */
#include "LicenceMode.h"

#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskLicence.h"
#include "CTaskLicenceDraw.h"
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>

void EnterLicenceMode(qvk::CNTaskSys* pTaskSys) {
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskLicence::kTaskId, new CTaskLicence, 0);
  pTaskSys->AddTask(CTaskLicenceDraw::kTaskId, new CTaskLicenceDraw, 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
}

void LeaveLicenceMode(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskLicence::kTaskId, CTaskLicenceDraw::kTaskId,
                           CTaskDrawFps::kTaskId});
}
