// The desktop: the root window covering the screen.
#pragma once

#include "CGWBase.h"

class CGWScreen : public CGWBase {
 public:
  // The normal cursor everywhere on the desktop.
  int OnSetCursor(int) override { return GW_RESULT_HANDLED; }
};
