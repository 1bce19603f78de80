// Task 24 of the login and world-select mode: connects to the chosen
// world's master server. Connected, it keeps the world in the login settings
// and hands on to the engine login; a failure goes to the error screen
// (back to the world list) after every link is closed.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

class CTaskModeDataServerSelect;

class CTaskMsBind : public qvk::CNTask {
 public:
  CTaskMsBind(CTaskModeDataServerSelect* pData, bool bContinue);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // The message of a failed connection's result (3254 takes the result as its number).
  static uint32_t ConnectErrorMessage(int nResult);

 private:
  void Fail(int nResult);

  CTaskModeDataServerSelect* m_pData;
  bool m_bContinue;
  bool m_bStarted = false;
};
