// One row of the status window's elemental page: two elements side by side,
// each with its icon, caption and the own character's value (-100 to +100),
// and a gauge on which each value is a bar left or right of the centre.
#pragma once

#include "CGWBase.h"
#include "CGWStaticText.h"
#include "CGWUiSkinManager.h"

#include <cstdint>

class CActorCl;

class CGWElmStatusPair : public CGWBase {
 public:
  static constexpr int kElements = 8;
  static constexpr int kBarSpan = 80;
  static constexpr uint32_t kIconBase = 5500, kGaugeBack = 5508, kGaugeMinus = 5509, kGaugePlus = 5510,
                            kMarkMinus100 = 5511, kMarkZero = 5512, kMarkPlus100 = 5513;

  // The own character's value of the element (0-7), truncated toward zero
  // and held to -100..100; 0 for another element.
  static int ElementValue(const CActorCl& own, int nElement);
  // The bar's length in pixels for a shown value (negative: leftward).
  static int BarLength(int nValue) { return static_cast<int>(nValue * 0.01 * kBarSpan); }

  void SetElement(int nSide, int nElement);
  int Element(int nSide) const { return m_nElement[nSide]; }
  int IconId(int nSide) const { return m_nIconId[nSide]; }
  CGWStaticText& NameText(int nSide) { return m_NameText[nSide]; }
  CGWStaticText& ValueText(int nSide) { return m_ValueText[nSide]; }
  const RECT& GaugeRect() const { return m_GaugeRect; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t param) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  uint8_t m_bShowScale = 0;

 private:
  void DrawValue(CGWDrawContext* ctx, int nSide, const CActorCl& own);

  CGWUiSkinManager m_Skin;
  int32_t m_nIconId[2] = {static_cast<int32_t>(kIconBase), static_cast<int32_t>(kIconBase) + 1};
  int32_t m_nElement[2] = {0, 1};
  CGWStaticText m_NameText[2];
  CGWStaticText m_ValueText[2];
  RECT m_GaugeRect{};
};
