// The check box: a box with its caption beside it, or a push-like face; two or
// three states, advanced by a click with the auto style, each click told to the owner.
#pragma once

#include "CGWBase.h"
#include "CGWPressCapture.h"
#include "CGWUiSkinManager.h"

// Ex-style bits of the check box.
constexpr uint32_t GWCHS_EX_AUTOCHECK = 0x40;   // a click advances the state
constexpr uint32_t GWCHS_EX_OWNSKIN = 0x80;     // no default skin
constexpr uint32_t GWCHS_EX_INDENT = 0x100;     // the push-like caption 4 pixels in (also left alignment)
constexpr uint32_t GWCHS_EX_3STATE = 0x1000;    // the auto check goes through state 2
constexpr uint32_t GWCHS_EX_PUSHLIKE = 0x2000;  // a button face; the whole client area clicks

// Notification codes of the check box.
constexpr uint32_t GWCHN_CLICKED = 4;     // control id, the new state with the auto style else 0, 0
constexpr uint32_t GWCHN_OWNERDRAW = 86;  // draw context, the drawing's value, 0

// The check box's skin parts: off, on, third state, disabled, then the push-like faces off and on.
extern const CGWSkinPartName kCheckBoxSkinParts[];
// The first four of them alone, as the header list loads them.
extern const CGWSkinPartName kCheckBoxBoxParts[];

class CGWCheckBoxCtrl : public CGWBase {
 public:
  CGWCheckBoxCtrl() = default;
  ~CGWCheckBoxCtrl() override = default;

  /* 3 */ int GetControlType() override { return 3; }
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  // Stores the state (values outside 0..2 too) without telling the owner; answers it.
  /* 99 */ virtual int SetCheck(int state);
  /* 100 */ virtual int GetCheck() { return m_nCheck; }

  bool IsCaptured() const { return m_Press.IsHeld(); }
  // The caption colour of each state while usable.
  void SetTextColor(uint32_t argb);
  // One state's caption colour while usable; states outside 0..2 are ignored.
  void SetStateTextColor(int state, uint32_t argb);
  // The caption colour of every state while disabled or hidden.
  void SetStateColor2(uint32_t argb);

  uint32_t m_dwTextColor[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  uint32_t m_dwDisableTextColor[3] = {0xFF808080, 0xFF808080, 0xFF808080};

 private:
  bool InClickArea(int x, int y);
  // The width of the caption's first 255 characters in the window font; 0 without it.
  int CaptionWidth() const;
  // The state an auto click leads to.
  int NextState() const;

  int m_nCheck = 0;
  CGWPressCapture m_Press;
  CGWUiSkinManager m_SkinMan;  // the parts of the last skin file loaded
};
