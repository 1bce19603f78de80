// A task list with its controller task: the task system of one virtual process.
#pragma once

#include "Gam_CNTaskCtrl.h"
#include "Gam_CNTaskList.h"

#include <cstdint>

namespace qvk {

class CNTaskSys : public CNTaskList {
 public:
  // Takes every task out while the task system is still whole, since the
  // controller's leave function may use it.
  ~CNTaskSys() override { KillAllTasks(); }

  // Installs the controller (registered as a task under the ID, so the list
  // owns it from here on); false for null or a refused ID.
  bool SetTaskCtrl(uint32_t tyTaskID, CNTaskCtrl* pCtrl);
  // Passes a mode request to the controller.
  bool RequestMode(uint32_t mode, NTaskModeFunc pEnter, NTaskModeFunc pLeave, NTaskModeFunc pTransition,
                   bool deferred);
  // Takes every task out, the controller included.
  void Shutdown();

  CNTaskCtrl* GetTaskCtrl() const { return m_pTaskCtrl; }

 private:
  friend class CNTaskCtrl;
  // The controller leaves: whichever way it is taken out, no pointer to it stays.
  void ForgetTaskCtrl(const CNTaskCtrl* pCtrl) {
    if (m_pTaskCtrl == pCtrl) m_pTaskCtrl = nullptr;
  }

  CNTaskCtrl* m_pTaskCtrl = nullptr;
};

}  // namespace qvk
