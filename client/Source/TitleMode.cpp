#include "TitleMode.h"

#include "CTaskDrawBegin.h"
#include "CTaskModeDataTitle.h"
#include "ModeTasks.h"

void LeaveTitleMode(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId});
  TakeModeData(CTaskModeDataTitle::kDataId);
}
