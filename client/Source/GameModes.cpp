/*
 * Reads the mode state through the task system's controller; a null task system or controller
 * counts as mode 0 with no request waiting, so callers need no null check.
 */
#include "GameModes.h"

#include <Gam_CNTaskSys.h>

uint32_t GetCurrentMode(const qvk::CNTaskSys* pTaskSys) {
  const qvk::CNTaskCtrl* pCtrl = pTaskSys != nullptr ? pTaskSys->GetTaskCtrl() : nullptr;
  return pCtrl != nullptr ? pCtrl->GetMode() : 0;
}

bool IsModeRequestPending(const qvk::CNTaskSys* pTaskSys) {
  const qvk::CNTaskCtrl* pCtrl = pTaskSys != nullptr ? pTaskSys->GetTaskCtrl() : nullptr;
  return pCtrl != nullptr && pCtrl->IsRequestPending();
}

bool IsModeInputStep(const qvk::t_NTaskFrameInfo& info) {
  return info.m_uElapsedMs != 0 && !IsModeRequestPending(info.m_pTaskSys);
}
