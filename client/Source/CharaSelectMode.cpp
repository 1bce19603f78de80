/*
 * Builds and clears the task set of the character-select mode. Entering registers the mode data
 * before adding tasks, because the load task is constructed with a pointer to it, and adds nothing
 * when there is no data. Leaving kills the tasks first and takes the data back last.
 */
#include "CharaSelectMode.h"

#include "CTaskCharaSelCommon.h"
#include "CTaskCharaSelLoad.h"
#include "CTaskCharaSelectDraw.h"
#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskModeDataCharaSelect.h"
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>

void CharaSelectMode_Enter(qvk::CNTaskSys* pTaskSys) {
  auto* pData = RegisterModeData<CTaskModeDataCharaSelect>(CTaskModeDataCharaSelect::kDataId);
  if (pData == nullptr) return;
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskCharaSelCommon::kTaskId, new CTaskCharaSelCommon, 0);
  pTaskSys->AddTask(CTaskCharaSelLoad::kTaskId, new CTaskCharaSelLoad(pData), 0);
  pTaskSys->AddTask(CTaskCharaSelectDraw::kTaskId, new CTaskCharaSelectDraw, 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
}

void CharaSelectMode_Leave(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys,
                {CTaskDrawBegin::kTaskId, CTaskDrawFps::kTaskId, 39, CTaskCharaSelectDraw::kTaskId});
  pTaskSys->KillTaskRange(20, 29, qvk::CNTask::KILL_NOW);
  TakeModeData(CTaskModeDataCharaSelect::kDataId);
}

bool RequestCharaSelectMode(qvk::CNTaskSys* pTaskSys) {
  // Enter and Leave are handed over as callbacks here, not called directly.
  return pTaskSys->RequestMode(kModeCharaSelect, CharaSelectMode_Enter, CharaSelectMode_Leave, nullptr,
                               false);
}
