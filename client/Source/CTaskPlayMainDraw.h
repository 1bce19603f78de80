// Task 30 of the field: on each draw step it sets the current floor's view
// on the own actor and queues one render packet at priority 0, whose
// callback (DrawFieldScene) draws the play screen.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayMain;

class CTaskPlayMainDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;

  explicit CTaskPlayMainDraw(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataPlayMain* m_pData;
};
