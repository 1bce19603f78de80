// The small bar shown while the own character follows another one; its
// only button ends the follow.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWButtonCtrl.h"

#include <cstdint>

class CGWFollowFrame : public CGWBaseFrame {
 public:
  static constexpr uint32_t kEndButton = 110;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;

  CGWButtonCtrl& EndButton() { return m_End; }

 private:
  CGWButtonCtrl m_End;
};
