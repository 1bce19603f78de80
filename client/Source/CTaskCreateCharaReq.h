// Task 25 of the character-select mode: the create request (55) of the made
// character; accepted, the list is loaded again (a new mode 6); refused, the
// making screen comes back with the reason; timed out, the error screen.
#pragma once

#include "CTaskCharaSelBase.h"

#include <string>

class CTaskCreateCharaReq : public CTaskCharaSelBase {
 public:
  static constexpr uint32_t kTaskId = 25;

  explicit CTaskCreateCharaReq(CTaskModeDataCharaSelect* pData);
  void Init() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The text of a refusing answer's result code.
  static std::u16string RefusalText(int16_t shResult);

 private:
  void Refused(int nResult, const std::u16string& text);
};
