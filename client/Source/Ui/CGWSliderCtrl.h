// The horizontal slider: a thumb dragged or clicked along a track picks an
// integer in a range; the owner is asked before every change and told after it.
#pragma once

#include "CGWBase.h"

// Ex-style bit: no default skin.
constexpr uint32_t GWSLS_EX_OWNSKIN = 0x1000;

// Notification codes of the slider.
constexpr uint32_t GWSLN_CHANGED = 8;   // new value, 0, 0; 0x80000000 fails the handler
constexpr uint32_t GWSLN_CHANGING = 9;  // current value, int* proposed value (the owner may change it), 0;
                                        // 0x80000000 refuses

class CGWSliderCtrl : public CGWBase {
 public:
  CGWSliderCtrl() = default;
  ~CGWSliderCtrl() override = default;

  /* 3 */ int GetControlType() override { return 8; }
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 7 */ bool PreCreateWindow(CGWCreateParams* params) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 26 */ int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  void SetRange(int min, int max) { m_nMin = min, m_nMax = max; }
  void SetTickStep(int step) { m_nTickStep = step, m_nTickCount = 0; }
  // Clamps to the range and moves the thumb there; nothing while min equals max.
  void SetValue(int value);
  int GetValue() const { return m_nValue; }
  bool IsDragging() const { return m_bDragging; }
  const RECT& TrackRect() const { return m_rcTrack; }
  const RECT& ThumbRect() const { return m_rcThumb; }

 private:
  static constexpr int kMarginLeft = 5;
  static constexpr int kMarginRight = 6;
  static constexpr int kThumbCentre = 5;  // from the thumb's left edge
  static constexpr uint32_t kHorizontal = 0x10000;

  void LayoutTrack();
  int TrackWidth() const { return m_rcTrack.right - m_rcTrack.left; }
  // Pixels per value; 0 for an empty range or track.
  double Scale() const;
  int ValueAt(int x) const;
  int ValueFromThumb() const;
  // Asks the owner (code 9), sets the value and tells the owner (code 8).
  int Change(int value);

  int m_nValue = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  int m_nTickCount = 0;
  int m_nTickStep = 0;
  RECT m_rcTrack{0, 0, 0, 0};
  RECT m_rcThumb{0, 0, 0, 0};
  POINT m_ptThumbStart{0, 0};
  POINT m_ptDragStart{0, 0};
  uint32_t m_nOrient = kHorizontal;
  bool m_bDragging = false;
};
