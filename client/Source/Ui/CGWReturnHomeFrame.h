// The way home while a return-home time runs (window 11): an explanation, a
// countdown of minutes and seconds and a button that asks the server (205)
// once per return-home time and hides the frame. The time lives in the own
// character data: its start, its length (0: none runs) and the sent flag.
#pragma once

#include "CGWBaseFrame.h"
#include "CGWBorder.h"
#include "CGWButtonCtrl.h"
#include "CGWStaticText.h"

#include <cstdint>
#include <string>

class CGWReturnHomeFrame : public CGWBaseFrame {
 public:
  static constexpr uint32_t kReturnButtonId = 110;

  CGWReturnHomeFrame() = default;
  ~CGWReturnHomeFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT) override { return GW_HT_CAPTION; }

  // 1 without the frame or its button; a disable of a disabled or hidden
  // button and an enable of an enabled, shown one change nothing (1 and 0);
  // otherwise the button's enable result.
  int EnableButton(bool bEnable);
  // "%02d:%02d" of the minutes (hours dropped) and seconds left of the
  // duration started at dwStart, at dwNow; 00:00 when none runs or it ran out.
  static std::u16string CountdownText(uint32_t dwStart, uint32_t dwDuration, uint32_t dwNow);
  const CGWStaticText& Countdown() const { return m_Texts[1]; }
  CGWButtonCtrl& ReturnButton() { return m_Return; }

 private:
  CGWStaticText m_Texts[3];
  CGWBorder m_Borders[2];
  CGWButtonCtrl m_Return;
};
