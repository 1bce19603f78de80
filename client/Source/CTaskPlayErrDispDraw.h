// Task 30 of the error screen (mode 9): a few lines of text on the cleared
// screen (the task's name, the explanation, the error and the way on).
#pragma once

#include <Gam_CNTask.h>

#include <cstddef>

namespace qvk {
class CNRenderIfaceBase;
}

class CTaskModeDataPlayErrDisp;

class CTaskPlayErrDispDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;
  static constexpr int kFontId = 6;
  static constexpr uint32_t kKindMessage = 7701;
  static constexpr uint32_t kPromptMessage = 7700;

  explicit CTaskPlayErrDispDraw(CTaskModeDataPlayErrDisp* pData) : m_pData(pData) {}
  // Queues the packet on draw steps.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  static int32_t Draw(int32_t, qvk::CNRenderIfaceBase* pIface, uintptr_t* pPayload);

  CTaskModeDataPlayErrDisp* m_pData;
};
