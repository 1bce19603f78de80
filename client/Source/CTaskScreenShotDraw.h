// Resident task 151: on drawn frames the screen shot's overlay strip, along
// the bottom of the play area, and one more drawn frame counted for the shot.
#pragma once

#include <Gam_CNTask.h>

class CTaskScreenShotDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 151;
  // Queues the packet on draw steps.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
