// The combo box: the selected entry of a list shown in a box with a drop
// button; a click opens the list under (or above) the box.
#pragma once

#include "CGWBase.h"
#include "CGWComboPopup.h"
#include "CGWPressCapture.h"

class CGWComboBoxCtrl : public CGWBase {
 public:
  CGWComboBoxCtrl() = default;
  ~CGWComboBoxCtrl() override = default;

  /* 3 */ int GetControlType() override { return 4; }
  // The drop button and the frame parts.
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 15 */ int OnActivate(bool active) override;
  /* 16 */ int OnParentShow(bool shown) override;
  /* 19 */ int OnSetFocus(CGWBase* previous) override;
  /* 20 */ int OnKillFocus(CGWBase* next) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 34 */ int OnKeyDown(int key, uint32_t mods) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 51 */ int OnMoveTo(int x, int y) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  // Places the drop button, and the list under the box or, without room there, above it.
  void Layout();
  const RECT& ButtonRect() const { return m_rcButton; }

  CGWComboPopup m_Popup;

 private:
  RECT m_rcButton{0, 0, 0, 0};
  CGWPressCapture m_Press;
};
