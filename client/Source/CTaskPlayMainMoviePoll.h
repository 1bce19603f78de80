// Task 24: runs beside a field movie (task 23). Once the movie task is gone
// and the own actor stands outside a zone change, it ends and tells the game
// server that the movie is over (message 342).
#pragma once

#include <Gam_CNTask.h>

#include <cstdint>

class CTaskPlayMainMoviePoll : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 24;

  void Exec(const qvk::t_NTaskFrameInfo& info) override;
  // Sends the movie end and clears the own data's movie mark.
  void Term() override;
};
