// The option button: a round image, on or off, with the window text beside it.
// It reports clicks like the check box and leaves the grouping to its owner.
#pragma once

#include "CGWBase.h"
#include "CGWPressCapture.h"

// Ex-style bits of the radio button.
constexpr uint32_t GWRBS_EX_AUTOCHECK = 0x40;  // a click toggles the state
constexpr uint32_t GWRBS_EX_OWNSKIN = 0x1000;  // no default skin

// Notification code: control id, the state after the click, 0.
constexpr uint32_t GWRBN_CLICKED = 4;

class CGWRadioButtonCtrl : public CGWBase {
 public:
  CGWRadioButtonCtrl() = default;
  ~CGWRadioButtonCtrl() override = default;

  /* 3 */ int GetControlType() override { return 2; }
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  // Stores the state without telling the owner; answers it.
  /* 99 */ virtual int SetCheck(int state);
  /* 100 */ virtual int GetCheck() { return m_nCheck; }

  bool IsCaptured() const { return m_Press.IsHeld(); }

  uint32_t m_dwTextColor = 0xFFFFFFFF;

 private:
  int m_nCheck = 0;
  CGWPressCapture m_Press;
};
