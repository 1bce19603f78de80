// Task 39 of the character-select mode: the error screen; its button reloads the list or returns to the login
// screen.
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskCharaSelectError : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 39;
  static constexpr uint32_t kErrorNoFrame = 33;
  explicit CTaskCharaSelectError(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
