// The icon button of status displays: presses go to the window object's
// default, so it never tells of presses and never lifts a drag image.
#pragma once

#include "CGWIconBtnCtrl.h"

class CGWIconBtnCtrlSt : public CGWIconBtnCtrl {
 public:
  CGWIconBtnCtrlSt() = default;
  ~CGWIconBtnCtrlSt() override = default;

  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override {
    return CGWBase::OnButtonDown(buttons, keys, x, y);
  }
};
