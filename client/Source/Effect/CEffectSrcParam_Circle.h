// Source values of the circle elements (types 2, 3, 5, 6, 10 to 15, 22, 30
// to 34); each type's drawing decides how it uses radius, height and width.
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_Circle : public CEffectSrcParam {
 public:
  CEffectSrcParam_Circle() = default;
  CEffectSrcParam_Circle(const CEffectSrcParam_Circle&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  float m_fRadius = 0.0f, m_fRadiusVel = 0.0f, m_fRadiusAcc = 0.0f;
  float m_fHeight = 0.0f, m_fHeightVel = 0.0f, m_fHeightAcc = 0.0f;
  float m_fWidth = 0.0f, m_fWidthVel = 0.0f, m_fWidthAcc = 0.0f;
  int32_t m_nSpinDeg = 0;  // whole degrees per frame
  int32_t m_nTrailLen = 0;
  float m_fCircleD = 0.0f, m_fCircleDVel = 0.0f, m_fCircleDAcc = 0.0f, m_fCircleE = 0.0f;
  TEffectKeyList<t_EffectKeyF> m_lstCircleKeysD;
  TEffectKeyList<t_EffectKeyF> m_lstCircleKeysE;
  TEffectKeyList<t_EffectKeyF> m_lstRadiusKeys;
  TEffectKeyList<t_EffectKeyF> m_lstWidthKeys;
  TEffectKeyList<t_EffectKeyF> m_lstHeightKeys;
};
