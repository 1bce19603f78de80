// Task 10 of every mode: the first packet of each drawn frame sets the
// viewport, clears the screen with the game context's clear colour and puts
// the render states that all of the client's 2D drawing relies on.
#pragma once

#include <Gam_CNTask.h>

class CTaskDrawBegin : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 10;

  // Queues the packet on draw steps.
  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
