// A horizontal bar filling the share pos / max of its client area. The owner
// may edit what is painted (code 99) or paint it itself (code 100).
#pragma once

#include "CGWBase.h"
#include "CGWProgressDrawInfo.h"

// Notification codes of the progress bar.
constexpr uint32_t GWPBN_PREDRAW = 99;  // 0, CGWProgressDrawInfo*, 0
constexpr uint32_t GWPBN_DRAW = 100;    // draw context, CGWProgressDrawInfo*, 0; 1 means painted

class CGWProgressCtrl : public CGWBase {
 public:
  CGWProgressCtrl() = default;
  ~CGWProgressCtrl() override = default;

  /* 3 */ int GetControlType() override { return 14; }
  /* 7 */ bool PreCreateWindow(CGWCreateParams* params) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // None of the setters redraws: the bar is drawn every frame.
  void SetPos(int pos) { m_nPos = pos; }
  void SetRange(int min, int max) { m_nMin = min, m_nMax = max; }
  void SetOption(uint32_t option) { m_dwOption = option; }
  void SetBackColor(uint32_t argb) { m_dwBackColor = argb; }
  void SetBarColor(uint32_t argb) { m_dwBarColor = argb; }
  // Fills the whole rectangle with the back colour and the bar with the bar colour, clipped.
  void DrawDefault(CGWDrawContext* ctx, const CGWProgressDrawInfo* info);

 private:
  // The filled width: the share pos / max of the width, within 0..width.
  int BarWidth(int width) const;

  int m_nPos = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  uint32_t m_dwOption = 0;  // the owner's word
  uint32_t m_dwBackColor = 0xFF7F7F7F;
  uint32_t m_dwBarColor = 0xFF0A246A;
};
