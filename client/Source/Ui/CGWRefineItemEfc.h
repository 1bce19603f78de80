// One effect line of a synthesis item panel: the effect's text over a level
// meter, or the slot cover when the effect slot is closed.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"

#include <cstdint>

class CGWRefineItemEfc : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kLevelMeter = 300010, kSlotCover = 300019;
  static constexpr int32_t kLevelLimit = 8;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  void Reset();
  void SetLevel(int32_t level);
  void SetText(const char16_t* text) { m_Text.SetText(text); }

  const CGWStaticText& Text() const { return m_Text; }
  int32_t Level() const { return m_nLevel; }
  uint8_t m_bOpen = 0;
  uint8_t m_bCovered = 0;  // the cover although open (effect 1 of an effect carrier)

 private:
  CGWStaticText m_Text;
  int32_t m_nLevel = 0;
};
