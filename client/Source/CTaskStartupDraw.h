// Task 30 of the start-up mode: the screen shows only what the draw-begin
// task cleared, so its packet draws nothing.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataStartup;

class CTaskStartupDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;

  explicit CTaskStartupDraw(CTaskModeDataStartup* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataStartup* m_pData;
};
