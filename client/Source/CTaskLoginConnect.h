// Task 25 of the login and world-select mode: the engine's login on the
// master link. Success keeps the account in the login settings and hands on
// to the game login (through the error screen first when the server sent a
// notice); a failure counts toward the login lock and goes to the error
// screen (back to the login screen) after every link is closed.
#pragma once

#include <Gam_CNTask.h>

#include <string>

class CTaskModeDataServerSelect;

class CTaskLoginConnect : public qvk::CNTask {
 public:
  static constexpr uint32_t kErrorNotStarted = 2;

  explicit CTaskLoginConnect(CTaskModeDataServerSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The failure class of an engine-login status.
  enum class EFailClass { kNone, kCount, kLock };
  // The message number and class of a failed status.
  static uint32_t StatusMessage(int nStatus, EFailClass* pClass);

 private:
  void Succeed(qvk::CNTaskSys* pTaskSys);
  void Fail(int nStatus);

  CTaskModeDataServerSelect* m_pData;
};
