// The controller task: switches game modes. A mode is a pair of plain
// functions that create (enter) and kill (leave) its tasks; a switch may wait
// for a transition (a fade) that gives the go when it is done.
#pragma once

#include "Gam_CNTask.h"

#include <cstdint>

namespace qvk {

class CNTaskSys;

// Enter, leave and transition functions of a mode.
typedef void (*NTaskModeFunc)(CNTaskSys* pTaskSys);

class CNTaskCtrl : public CNTask {
 public:
  // Runs the leave function of the current mode.
  void Term() override;
  // Switches when a request is pending and has the go, then sleeps.
  void Exec(const t_NTaskFrameInfo& info) override;
  // Stores one request; the transition, when given, is started at once. A
  // deferred request waits for SetGo.
  virtual bool RequestMode(uint32_t mode, NTaskModeFunc pEnter, NTaskModeFunc pLeave,
                           NTaskModeFunc pTransition, bool deferred);

  // Lets a pending deferred request switch in the next Exec.
  void SetGo() { m_bGo = true; }
  void SetTaskSys(CNTaskSys* pTaskSys) { m_pTaskSys = pTaskSys; }

  CNTaskSys* GetTaskSys() const { return m_pTaskSys; }
  uint32_t GetMode() const { return m_uMode; }
  bool IsRequestPending() const { return m_bPending; }
  bool IsGo() const { return m_bGo; }

 private:
  CNTaskSys* m_pTaskSys = nullptr;
  uint32_t m_uMode = 0;
  NTaskModeFunc m_pEnter = nullptr;
  NTaskModeFunc m_pLeave = nullptr;
  uint32_t m_uReqMode = 0;
  NTaskModeFunc m_pReqEnter = nullptr;
  NTaskModeFunc m_pReqLeave = nullptr;
  bool m_bPending = false;
  bool m_bGo = false;
};

}  // namespace qvk
