// Task 20 of the terms mode: drives the title state while the camera walks
// to the terms stop, shows the terms frame once it is there, and acts on the
// frame's agree and decline requests (ENTER agrees, ESC declines).
#pragma once

#include <Gam_CNTask.h>

class CTtlState;

class CTaskLicence : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  // Game error stored when the terms frame cannot be made.
  static constexpr uint32_t kErrorNoFrame = 27;

  void Init() override;
  void Term() override;
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

 private:
  void StepReady(CTtlState& state, qvk::CNTaskSys* pTaskSys);
};
