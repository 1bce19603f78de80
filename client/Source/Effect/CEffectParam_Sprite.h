// Run-time values of a sprite element.
#pragma once

#include "CEffectParam.h"

class CEffectSrcParam_Sprite;

class CEffectParam_Sprite : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::Sprite;

  CEffectParam_Sprite() : CEffectParam(kClass) {}
  void Setup(const CEffectSrcParam_Sprite& src);

  float m_afSize[2] = {};
  float m_afSizeVel[2] = {};
  float m_fAngle = 0.0f;   // as drawn
  float m_fAngle0 = 0.0f;  // as integrated
  float m_fAngleVel = 0.0f;
  float m_fScreenRhw = 0.1f;  // of the whole-viewport quad
};
