// Task 23 of the character-select mode: the making parameters (61), once a
// mode run; then the making screen (task 24).
#pragma once

#include "CTaskCharaSelBase.h"

class CTaskMakeCharaParamLoad : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 23;
  static constexpr uint32_t kBlocks = 7;
  static constexpr uint32_t kBlockSize = 160;

  explicit CTaskMakeCharaParamLoad(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  // The seven blocks into the table: 1, or -5 for an answer too short to hold them.
  int TakeTable();
};
