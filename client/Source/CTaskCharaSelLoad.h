// Task 21 of the character-select mode: asks the master server for the account's characters and opens the
// select screen with them.
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskCharaSelLoad : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 21;

  explicit CTaskCharaSelLoad(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  int TakeList();
};
