// Task 20 of the character-select mode: the title scene's step and the UI's
// input every input step.
#pragma once

#include <Gam_CNTask.h>

class CTaskCharaSelCommon : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
