// Source values of the sprite elements (types 1, 7, 8, 9, 29).
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_Sprite : public CEffectSrcParam {
 public:
  CEffectSrcParam_Sprite() = default;
  CEffectSrcParam_Sprite(const CEffectSrcParam_Sprite&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  float m_afSize[2] = {};  // width, height
  float m_afSizeVel[2] = {};
  float m_fAngle = 0.0f;
  float m_fAngleVel = 0.0f;
};
