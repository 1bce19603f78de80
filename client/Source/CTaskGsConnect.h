// Task 22 of play-in: moves the link from the master server's lobby into the
// game server's room of the chosen world, step by step (a soft-connected
// master link is reconnected first, a room held is left), then shuts the
// master link down softly and starts the floor connect (task 23). A step
// that fails stores game error 15, 16 or 17 and the task waits.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataPlayIn;

class CTaskGsConnect : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 22;
  enum : uint32_t {
    kStepCheckMaster = 1,
    kStepWaitMaster = 2,
    kStepEndRoom = 3,
    kStepWaitEndRoom = 4,
    kStepEnterRoom = 5,
    kStepWaitRoom = 6,
    kStepFloorConnect = 7,
    kStepFailed = 8,
  };

  explicit CTaskGsConnect(CTaskModeDataPlayIn* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  // One step of the table; the next step.
  uint32_t Step(uint32_t dwStep, const qvk::t_NTaskFrameInfo& info);
  uint32_t Fail(uint32_t dwError);

  CTaskModeDataPlayIn* m_pData;
};
