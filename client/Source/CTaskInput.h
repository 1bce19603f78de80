// Resident task 2: the input of one step. The game's key mappers and the
// animated cursor move on; in the foreground the FPS key switches the FPS
// overlay and the main window's Return latch becomes this step's Return
// press.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

// Entries of the system key mapper.
constexpr uint16_t kSystemKeyScreenShot = 0;
constexpr uint16_t kSystemKeyFps = 1;
// The system key mapper's entry went down in this step.
bool IsSystemKeyPressed(uint16_t wKeyMapId);

class CTaskInput : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 2;
  // Steps that advance the clock only.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
