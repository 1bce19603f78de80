// Task 20 of play-in, on the first entry only: once the play data exists,
// loads the play images the own character's data keeps (the target marker
// from "resource/icom.bnd"), then ends.
#pragma once

#include <Gam_CNTask.h>

class CTaskPlayInitLoad : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 20;
  static constexpr const char* kIconBank = "resource/icom.bnd";

  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
