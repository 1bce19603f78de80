/*
 * Joins a mode controller to the task list: it is added as an ordinary task, and mode requests are
 * forwarded to it. One controller can be set at a time.
 */
#include "Gam_CNTaskSys.h"

#include "Sys_CustomAssert.h"

namespace qvk {

bool CNTaskSys::SetTaskCtrl(uint32_t tyTaskID, CNTaskCtrl* pCtrl) {
  if (pCtrl == nullptr) return false;
  if (m_pTaskCtrl != nullptr) {
    NASSERT(m_pTaskCtrl == 0);
    return false;
  }
  m_pTaskCtrl = pCtrl;
  pCtrl->SetTaskSys(this);
  // If the add fails, the slot is cleared so that another controller can be set.
  if (AddTask(tyTaskID, pCtrl, 0) == nullptr) {
    m_pTaskCtrl = nullptr;
    return false;
  }
  return true;
}

bool CNTaskSys::RequestMode(uint32_t mode, NTaskModeFunc pEnter, NTaskModeFunc pLeave,
                            NTaskModeFunc pTransition, bool deferred) {
  NASSERT(GetTaskCtrl() != 0);
  if (m_pTaskCtrl == nullptr) return false;
  return m_pTaskCtrl->RequestMode(mode, pEnter, pLeave, pTransition, deferred);
}

void CNTaskSys::Shutdown() {
  KillAllTasks();
  m_pTaskCtrl = nullptr;
}

}  // namespace qvk
