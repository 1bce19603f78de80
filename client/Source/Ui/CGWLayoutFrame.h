// The base of the play-screen and title-screen frames: closing one hides it,
// and its owner shows it again.
#pragma once

#include "CGWBaseFrame.h"

class CGWLayoutFrame : public CGWBaseFrame {
 public:
  int OnClose() override {
    ShowWindow(GW_SW_HIDE);
    return GW_RESULT_HANDLED;
  }

 protected:
  CGWLayoutFrame() = default;
};
