// Source values of the polygon and beam elements (types 4, 16, 17, 18, 21,
// 24, 35).
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_Poly : public CEffectSrcParam {
 public:
  CEffectSrcParam_Poly() = default;
  CEffectSrcParam_Poly(const CEffectSrcParam_Poly&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  // Setup copies each point into both the integrated and the drawn position.
  qvk::CNVec3 m_avPoint[4];
  qvk::CNVec3 m_avPointVel[4];
  float m_fPolyValue = 1.0f;
  float m_fPolyValueVel = 0.0f;
  // Setup limits this to 0 to 4096 and makes room for one vertex more, so 1 segment gets 2
  // vertices.
  int32_t m_nSegments = 1;
  TEffectKeyList<t_EffectKeyV3> m_alstPointKeys[4];
  TEffectKeyList<t_EffectKeyF> m_lstPolyKeys;
};
