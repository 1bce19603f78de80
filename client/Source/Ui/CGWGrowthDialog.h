// The growth creator's service menu: four buttons (copy, upgrade, repair,
// explanation); button i posts notification 4 with 0x1400 + i to the owner.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWLayoutFrame.h"

class CGWGrowthDialog : public CGWLayoutFrame {
 public:
  static constexpr uintptr_t kFirstChoice = 0x1400;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  CGWButtonCtrl m_aButtons[4];
};
