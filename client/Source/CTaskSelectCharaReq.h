// Task 28 of the character-select mode: the select request (59); accepted
// with its whole play data, the data is kept and play-in (mode 7) follows.
#pragma once

#include "CTaskCharaSelBase.h"

class CTtlState;

class CTaskSelectCharaReq : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 28;
  // The tutorial flags of the request: 2 for a skip, else 4 and 8 for the two choices.
  static uint32_t TutorialFlags(uint8_t bySkip, uint8_t byChoice1, uint8_t byChoice2);
  explicit CTaskSelectCharaReq(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  // The accepted answer's play data into the play session: 1, or -1 (a
  // failure like a refusal) for an answer too short to carry it.
  int KeepAnswer();
};
