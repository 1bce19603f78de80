// Task 24 of the character-select mode: the making screen; create (17)
// starts the create request (task 25), back (18) returns to the select screen.
#pragma once

#include "CTaskCharaSelBase.h"

class CGWndTtlCharaMakeFrame;

class CTaskMakeChara : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 24;
  static constexpr uint32_t kErrorNoFrame = 31;

  explicit CTaskMakeChara(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The making screen while it exists.
  static CGWndTtlCharaMakeFrame* MakeFrame();
};
