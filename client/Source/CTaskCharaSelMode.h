// Task 22 of the character-select mode: the select screen with its make, delete, start and back requests and
// the keys (up, down, decide, cancel).
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskCharaSelMode : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 22;
  static constexpr uint32_t kErrorNoFrame = 30;
  explicit CTaskCharaSelMode(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  void Act(const qvk::t_NTaskFrameInfo& info, CTtlState& state);
  void ReadKeys(CTtlState& state);
};
