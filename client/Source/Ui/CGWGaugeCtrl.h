// A three-part bar whose filled part grows with value / maximum, in the HP,
// TP or experience look.
#pragma once

#include "CGWBase.h"

class CGWGaugeCtrl : public CGWBase {
 public:
  enum Kind { kHP = 0, kTP = 1, kExp = 2 };

  CGWGaugeCtrl() = default;
  ~CGWGaugeCtrl() override = default;

  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // Loads the gauge skin ("ui/gauge.bcv" for null) into the control's image source; false when unreadable.
  bool LoadGaugeSkin(const char* file);
  void SetValue(int value) { m_nValue = value; }
  void SetMax(int max) { m_nMax = max; }

  int m_nKind = kHP;  // look of the filled part, written by owners

 private:
  int m_nValue = 0;
  int m_nMax = 0;  // 0: no filled part
};
