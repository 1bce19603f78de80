// Task 26 of the character-select mode: the two delete questions; yes to both sends the delete request, no
// returns to the select screen.
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskDeleteChara : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 26;
  static constexpr uint32_t kErrorNoFrame = 32;
  explicit CTaskDeleteChara(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
