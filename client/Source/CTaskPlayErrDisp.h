// Task 20 of the error screen (mode 9): a confirming key or a click in the
// window leads back to the title.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayErrDisp;

class CTaskPlayErrDisp : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  explicit CTaskPlayErrDisp(CTaskModeDataPlayErrDisp* pData) : m_pData(pData) {}
  // Steps that advance the clock, while no mode request waits.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataPlayErrDisp* m_pData;
};
