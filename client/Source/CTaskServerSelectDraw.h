// Task 30 of the login and world-select mode: the title scene and the
// windows, queued as one packet on draw steps (the terms screen's drawing).
#pragma once

#include "CTaskLicenceDraw.h"

class CTaskServerSelectDraw : public CTaskLicenceDraw {
 public:
  static constexpr uint32_t kTaskId = 30;
};
