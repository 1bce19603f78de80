// The column of image buttons beside the field view that shows and hides
// the main play-screen windows; a button's window is found by its id.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWUiSkinManager.h"

#include <cstdint>

class CGWSystemMenu : public CGWLayoutFrame {
 public:
  static constexpr int kColors = 17;
  static constexpr uint32_t kNormalColor = 0xC8C8C8C8;
  static constexpr uint32_t kHoverColor = 0xFFFFFFFF;

  CGWSystemMenu();

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  void OnCaptureLost(CGWBase* next) override;
  int OnToolTip(int event, uint32_t time, CGWBase* window) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int HitTest(POINT screen) override;
  int OnUpdate() override { return GW_RESULT_HANDLED; }

  // Hides the window when shown (as its close box does), else shows it.
  void ToggleWindow(uint32_t windowId);
  // At the top left of the field view.
  void UpdatePosition();
  // The window id of a button index, 0 for an index without a button.
  static uint32_t WindowOfIndex(int index);

  int32_t m_nHoverIndex = -1;
  uint32_t m_PartColor[kColors];
  int32_t m_nTipIndex = -1;
  uint8_t m_bPressed = 0;
  RECT m_rcRemembered{0, 0, 0, 0};

 private:
  CGWUiSkinManager m_Skin;
};
