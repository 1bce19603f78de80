// Resident task 160: on drawn frames the game's animated cursor at the mouse,
// over everything the modes drew.
#pragma once

#include <Gam_CNTask.h>

class CTaskAnimCursorDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 160;
  // Queues the packet on draw steps.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
