// A screen-sized root window: the normal cursor everywhere on it.
#pragma once

#include "CGWBase.h"
#include "CGWUISystem.h"

class CGWScreen : public CGWBase {
 public:
  int OnSetCursor(int) override {
    if (GetUISystem() != nullptr) GetUISystem()->SetCursorShape(0);
    return GW_RESULT_HANDLED;
  }
};
