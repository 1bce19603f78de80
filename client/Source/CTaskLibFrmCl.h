// The resident task of the process "main" that advances the engine's
// libraries once a step: the font and icon caches' use stamps, then the
// music and sound effects.
#pragma once

#include <Gam_CNTask.h>

class CTaskLibFrmCl : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 4;
  // Foreground steps that advance the clock only.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
