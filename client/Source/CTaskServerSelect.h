// Task 21 of the login and world-select mode: the world list. It starts the
// status query and polls it (again five minutes after each end), shows the
// world-select frame once the camera is at its stop, and acts on OK (the
// login screen follows) and back (the title).
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataServerSelect;
class CGWndTtlWorldSelFrame;

class CTaskServerSelect : public qvk::CNTask {
 public:
  static constexpr uint32_t kErrorNoQuery = 35;
  static constexpr uint32_t kErrorNoFrame = 28;
  static constexpr uint32_t kRestartMs = 300000;

  // Reloads the login settings from "./server.ini".
  explicit CTaskServerSelect(CTaskModeDataServerSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // Makes, fills and starts the status query unless there is one; false
  // when it cannot be set up.
  static bool SetupQuery(CTaskModeDataServerSelect& data);
  // One poll, and a new start five minutes after the query went idle.
  static void PollQuery(CTaskModeDataServerSelect& data);

 private:
  void Fail(uint32_t dwError);
  void TakeWorld(qvk::CNTaskSys* pTaskSys, CGWndTtlWorldSelFrame* pFrame);

  CTaskModeDataServerSelect* m_pData;
};
