// The desktop: the root window covering the screen.
#pragma once

#include "CGWBase.h"
#include "CGWUISystem.h"

class CGWScreen : public CGWBase {
 public:
  // The normal cursor everywhere on the desktop.
  int OnSetCursor(int) override {
    if (GetUISystem() != nullptr) GetUISystem()->SetCursorShape(0);
    return GW_RESULT_HANDLED;
  }
  // A choice in the player menu or the actor pick menu goes to the game's
  // UI manager; the invitation box's answer to the invitation list.
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
};
