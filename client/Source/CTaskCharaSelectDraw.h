// Task 40 of the character-select mode: the title scene and the windows,
// queued as one packet on draw steps (the drawing of the other title screens).
#pragma once

#include "CTaskLicenceDraw.h"

class CTaskCharaSelectDraw : public CTaskLicenceDraw {
 public:
  static constexpr uint32_t kTaskId = 40;
};
