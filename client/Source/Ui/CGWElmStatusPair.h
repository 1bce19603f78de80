// One row of the status window's elemental page: two elements side by side,
// each with its icon, caption and the own character's value (-100 to +100),
// and a gauge on which each value is a bar left or right of the centre.
#pragma once

#include "CGWBase.h"
#include "CGWStaticText.h"

#include <cstdint>

class CCharaStatus;

class CGWElmStatusPair : public CGWBase {
 public:
  static constexpr uint32_t kFirstIcon = 5500;
  static constexpr uint32_t kGaugeBack = 5508, kGaugeMinus = 5509, kGaugePlus = 5510;
  static constexpr uint32_t kScaleM100 = 5511, kScaleZero = 5512, kScaleP100 = 5513;
  static constexpr uint32_t kMaxColor = 0xFF006400, kMinColor = 0xFFE10000, kTextColor = 0xFF50463C;

  CGWElmStatusPair();

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  // Side 0 or 1 shows element 0-7; another element is only stored.
  void SetElement(int side, int element);

  int Element(int side) const { return m_nElement[side]; }
  uint32_t IconId(int side) const { return static_cast<uint32_t>(m_nIconId[side]); }
  const CGWStaticText& NameText(int side) const { return m_NameText[side]; }
  const CGWStaticText& ValueText(int side) const { return m_ValueText[side]; }
  const RECT& GaugeRect() const { return m_GaugeRect; }
  uint8_t m_bShowScale = 0;

 private:
  void DrawValue(CGWDrawContext* ctx, int side, const CCharaStatus& status);

  int m_nIconId[2] = {0, 0};
  int m_nElement[2] = {0, 1};
  CGWStaticText m_NameText[2];
  CGWStaticText m_ValueText[2];
  RECT m_GaugeRect{0, 0, 0, 0};
};

// The own character's value of element 0-7 (water, thunder, fire, ice, wind,
// earth, light, dark) as the row shows it: truncated toward zero and held to
// -100..100; 0 for another element.
int ElementDisplayValue(const CCharaStatus& status, int element);
// Where the status record keeps the eight values (floats in the order water,
// wind, fire, earth, ice, thunder, light, dark): its words 56 to 63.
constexpr size_t kFirstElementWord = 56;
