// Task 29 of the login and world-select mode: the error screen. Shows the
// error the failing task left in the mode data; its button leads back to the
// world list, to the login screen, on to the game login, or to game error 40.
#pragma once

#include <Gam_CNTask.h>

class CTaskModeDataServerSelect;

class CTaskServerSelectError : public qvk::CNTask {
 public:
  static constexpr uint32_t kErrorNoFrame = 33;
  static constexpr uint32_t kErrorAccount = 40;

  explicit CTaskServerSelectError(CTaskModeDataServerSelect* pData) : m_pData(pData) {}
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The error screen's request code of an error kind (0 for none).
  static int32_t RequestOfKind(uint32_t dwKind);

 private:
  CTaskModeDataServerSelect* m_pData;
};
