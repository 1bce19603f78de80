// Task 30 of the terms mode: queues the title-side screen's packet on draw steps.
#pragma once

#include <Gam_CNTask.h>

class CTaskLicenceDraw : public qvk::CNTask {
 public:
  static constexpr uint32_t kTaskId = 30;

  void Exec(const qvk::t_NTaskFrameInfo& info) override;
};
