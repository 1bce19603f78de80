#include "CharaSelectMode.h"

#include "CTaskDrawBegin.h"
#include "CTaskDrawFps.h"
#include "ModeTasks.h"

#include <Gam_CNTaskSys.h>

void CharaSelectMode_Enter(qvk::CNTaskSys* pTaskSys) {
  pTaskSys->AddTask(CTaskDrawBegin::kTaskId, new CTaskDrawBegin, 0);
  pTaskSys->AddTask(CTaskDrawFps::kTaskId, new CTaskDrawFps, 0);
}

void CharaSelectMode_Leave(qvk::CNTaskSys* pTaskSys) {
  KillModeTasks(pTaskSys, {CTaskDrawBegin::kTaskId, CTaskDrawFps::kTaskId});
}

bool RequestCharaSelectMode(qvk::CNTaskSys* pTaskSys) {
  return pTaskSys->RequestMode(kModeCharaSelect, CharaSelectMode_Enter, CharaSelectMode_Leave, nullptr, false);
}
