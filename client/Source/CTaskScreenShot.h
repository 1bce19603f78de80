// Resident task 6: starts a screen shot when asked and moves the screen-shot
// state on once a step (the picture is written after its overlay has been
// drawn on more than two frames).
#pragma once

#include <Gam_CNTask.h>

#include <string>

class CTaskScreenShot : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 6;
  // Foreground steps that advance the clock: the screen-shot key's shot,
  // then the state's update while no mode request waits.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // A shot into ShotFolder(); refused before the start-up is done, while a
  // mode request waits, during a display change and while a shot runs.
  static bool RequestShot(qvk::CNTaskSys* pTaskSys);
  // The folder of the next shot: "ss" in the character's user-data folder,
  // "./userdata/ss" without a character.
  static std::string ShotFolder();
};
