/*
 * Switches a task system between modes in two steps: RequestMode stores the wanted mode with its
 * callbacks, and Exec makes the change once the request is pending and released.
 */
#include "Gam_CNTaskCtrl.h"

#include "Gam_CNTaskSys.h"
#include "Sys_CustomAssert.h"

namespace qvk {

void CNTaskCtrl::Term() {
  if (m_pLeave != nullptr) m_pLeave(m_pTaskSys);
  m_uMode = 0;
  m_pEnter = nullptr;
  m_pLeave = nullptr;
  if (m_pTaskSys != nullptr) m_pTaskSys->ForgetTaskCtrl(this);
}

void CNTaskCtrl::Exec(const t_NTaskFrameInfo&) {
  if (!m_bPending || !m_bGo) return;
  if (m_pLeave != nullptr) m_pLeave(m_pTaskSys);
  if (m_pReqEnter != nullptr) m_pReqEnter(m_pTaskSys);
  m_uMode = m_uReqMode;
  m_pEnter = m_pReqEnter;
  m_pLeave = m_pReqLeave;
  // Cleared after both callbacks, so a RequestMode made from inside them is refused as still
  // pending.
  m_bPending = false;
  m_bGo = false;
  Sleep(0);
}

bool CNTaskCtrl::RequestMode(uint32_t mode, NTaskModeFunc pEnter, NTaskModeFunc pLeave,
                             NTaskModeFunc pTransition, bool deferred) {
  if (IsKilled()) {
    NASSERT(!IsKilled());
    return false;
  }
  if (m_bPending) {
    NASSERT(0);
    return false;
  }
  if (IsSleeping()) Wakeup();
  m_uReqMode = mode;
  m_pReqEnter = pEnter;
  m_pReqLeave = pLeave;
  m_bPending = true;
  m_bGo = !deferred;
  // Must follow the setting of m_bGo: a zero-frame StartFadeOut started here calls SetGo at once,
  // and the assignment would undo that.
  if (pTransition != nullptr) pTransition(m_pTaskSys);
  return true;
}

}  // namespace qvk
