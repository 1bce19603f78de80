// Task 20 of the field: once the play data exists, chooses the floor's
// construction (from play-in) or only the first data (back from a battle,
// the floor still standing), then ends.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayMain;

class CTaskPlayMainInit : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;

  explicit CTaskPlayMainInit(CTaskModeDataPlayMain* pData) : m_pData(pData) {}
  void Init() override;
  // Its work is done in Init; a task without play data waits idle.
  void Exec(const qvk::t_NTaskFrameInfo&) override {}

 private:
  CTaskModeDataPlayMain* m_pData;
};
