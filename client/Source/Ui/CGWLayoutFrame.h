// The base of the play-screen and title-screen frames: closing one hides it,
// and its owner shows it again; its caption boxes click, and a right click on
// its non-client area opens the window menu.
#pragma once

#include "CGWBaseFrame.h"

class CGWLayoutFrame : public CGWBaseFrame {
 public:
  int OnClose() override {
    ShowWindow(GW_SW_HIDE);
    return GW_RESULT_HANDLED;
  }
  // A choice of the window menu goes to the UI manager first.
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  // Opens the UI manager's window menu at the point in the context popup.
  int OnNcContextMenu(uint32_t modifiers, int x, int y) override;

 protected:
  CGWLayoutFrame() = default;
};
