// The cost panel of the item synthesis window: glyph vials owned and needed
// and the fee of the current candidates.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"

#include <cstdint>

class CGWRefineGlyphVial : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kFrame = 300006;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  void Reset();
  void UpdateOwnedCount();

  int32_t Owned() const { return m_nOwned; }
  const CGWStaticText& FeeText() const { return m_FeeText; }
  const CGWStaticText& OwnedText() const { return m_OwnedText; }
  const CGWStaticText& NeededText() const { return m_NeededText; }
  int32_t m_nNeeded = 0;
  int32_t m_nFee = 0;

 private:
  int32_t m_nOwned = 0;
  CGWStaticText m_Labels[4];
  CGWStaticText m_FeeText;
  CGWStaticText m_OwnedText;
  CGWStaticText m_NeededText;
  CGWIconViewCtrl m_Icon;
};
