// Task 27 of the character-select mode: the delete request (57); done, the list is loaded again.
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskDeleteCharaReq : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 27;

  explicit CTaskDeleteCharaReq(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
