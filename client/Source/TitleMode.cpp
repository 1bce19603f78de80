#include "TitleMode.h"

#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "CTaskModeDataTitle.h"
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>
#include <ZivA_CNTaskFunctions.h>

void EnterFirstTitleMode(qvk::CNTaskSys* pTaskSys) {
  if (RegisterModeData<CTaskModeDataTitle>(CTaskModeDataTitle::kDataId) == nullptr) return;
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
  qvk::NFadeInTaskFunc(pTaskSys);
}

void EnterReturnTitleMode(qvk::CNTaskSys* pTaskSys) {
  EnterFirstTitleMode(pTaskSys);
}

void LeaveTitleMode(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskDrawFps::kTaskId});
  TakeModeData(CTaskModeDataTitle::kDataId);
}
