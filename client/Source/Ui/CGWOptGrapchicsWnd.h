// The graphics option page: whether effects are drawn.
#pragma once

#include "CGWCheckBoxCtrl.h"
#include "CGWOptionWnd.h"

// Holds one check box tied to one player option, and leaves defaults and loading to the overrides
// that the option frame calls on its pages.
class CGWOptGrapchicsWnd : public CGWOptionWnd {
 public:
  static constexpr uint32_t kDrawEffectBox = 1004;

  CGWOptGrapchicsWnd() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  void ResetToDefault() override;
  void LoadSettings() override;
  CGWCheckBoxCtrl& DrawEffectBox() { return m_Check; }

 private:
  CGWCheckBoxCtrl m_Check;
};
