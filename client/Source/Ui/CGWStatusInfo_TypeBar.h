// The status display as one wide strip (window 5): name and level, then HP,
// TP and experience side by side, each with its value and gauge.
#pragma once

#include "CGWStatusInfo.h"

class CGWStatusInfo_TypeBar : public CGWStatusInfo {
 public:
  static constexpr uint32_t kMenuBox = 1;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;
  int OnNcContextMenu(uint32_t keys, int x, int y) override;
  int OnUpdate() override;

  // The colour of an HP or TP value text.
  static uint32_t ValueColor(int32_t value, int32_t max);

 private:
  // One gauge 120 pixels wide from x0: the fill, and the gained or lost part.
  void DrawGauge(CGWDrawContext* ctx, int x0, int top, int32_t value, int32_t max, int32_t shown,
                 uint32_t fillImage, uint32_t gainImage);
};
