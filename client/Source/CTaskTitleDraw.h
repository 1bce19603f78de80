// Task 30 of the title modes: queues the title screen's packet on draw steps.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataTitle;
namespace qvk {
class CNRenderIfaceBase;
}

class CTaskTitleDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;
  // The copyright line's text: message 1000 of the third message table.
  static constexpr uint32_t kCopyrightMsg = 1000;
  static constexpr int kCopyrightFont = 5;

  explicit CTaskTitleDraw(CTaskModeDataTitle* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // The packet's drawing: the title state, in the title menu the copyright
  // image and line, then the UI.
  static int32_t DrawTitle(int32_t level, qvk::CNRenderIfaceBase* pIface, uintptr_t* pUserValues);

 private:
  CTaskModeDataTitle* m_pData;
};
