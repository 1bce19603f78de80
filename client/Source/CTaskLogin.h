// Task 23 of the login and world-select mode: the login screen. Shows the
// login frame once the camera is at its stop, refuses a login for 30
// minutes after more than ten failures, and on OK keeps the account texts
// and starts the master-server connection; back returns to the world list.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataServerSelect;
class CTtlState;

class CTaskLogin : public qvk::CNTask {
 public:
  static constexpr uint32_t kErrorNoFrame = 29;
  static constexpr int32_t kLockCount = 10;
  static constexpr uint32_t kLockMs = 1800000;

  explicit CTaskLogin(CTaskModeDataServerSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  void Fail();
  // The login request: false while the login is locked.
  void TakeLogin(qvk::CNTaskSys* pTaskSys, CTtlState& state);

  CTaskModeDataServerSelect* m_pData;
};
