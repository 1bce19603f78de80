// Resident task 3: the network frame. Pumps the network context once a step
// and turns the frame client's posted error into a game error for the error
// watch; a few codes are only warnings.
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

class CTaskNetFrmCl : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 3;
  // Steps that advance the clock, while the network context is started.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;

  // The game error of a posted network error: 0 for a code that is only a
  // warning (and for 0).
  static uint32_t GameErrorOfNetError(int nNetError);
};
