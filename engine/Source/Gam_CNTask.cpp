/*
 * Holds the life state of a single task. Kill, Sleep and Wakeup change flags and the sleep count
 * here, and the task list acts on them during its walk. A task already killed refuses all three.
 */
#include "Gam_CNTask.h"

#include "Sys_CustomAssert.h"

namespace qvk {

uint32_t CNTask::Message(CNTask* pSender, uint32_t message, uintptr_t p1, uintptr_t p2) {
  return OnMessage(pSender, message, p1, p2);
}

uint32_t CNTask::OnMessage(CNTask*, uint32_t, uintptr_t, uintptr_t) {
  return 0;
}

bool CNTask::Kill(int kind) {
  if (IsKilled()) {
    NASSERT(!IsKilled());
    return false;
  }
  switch (kind) {
    case KILL_AFTER_WALK:
      m_uFlags |= FLAG_KILL_AFTER_WALK;
      break;
    case KILL_IMMEDIATE:
      m_uFlags |= FLAG_KILL_IMMEDIATE;
      break;
    case KILL_NOW:
      m_uFlags |= FLAG_KILL_NOW;
      break;
    default:
      // An unknown kind still kills the task, as KILL_NOW.
      NASSERT(0);
      m_uFlags |= FLAG_KILL_NOW;
      break;
  }
  return true;
}

bool CNTask::Sleep(int32_t count) {
  if (IsKilled()) {
    NASSERT(!IsKilled());
    return false;
  }
  m_uFlags |= FLAG_SLEEP;
  // The list counts this down once per walk; 0 means sleep until Wakeup is called.
  m_nSleepCount = count;
  return true;
}

bool CNTask::Wakeup() {
  if (!IsSleeping()) {
    NASSERT(IsSleeping());
    return false;
  }
  if (IsKilled()) {
    NASSERT(!IsKilled());
    return false;
  }
  m_uFlags &= ~FLAG_SLEEP;
  m_nSleepCount = 0;
  return true;
}

}  // namespace qvk
