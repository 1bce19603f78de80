// Task 21 of play-in: waits for the play data, then starts the move into the
// game server's room (task 22).
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayIn;

class CTaskPlayInInit : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 21;

  explicit CTaskPlayInInit(CTaskModeDataPlayIn* pData);
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  CTaskModeDataPlayIn* m_pData;
};
