// Run-time values of a polygon or beam element.
#pragma once

#include "CEffectParam.h"

class CEffectSrcParam_Poly;

class CEffectParam_Poly : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::Poly;

  CEffectParam_Poly() : CEffectParam(kClass) {}
  void Setup(const CEffectSrcParam_Poly& src);

  qvk::CNVec3 m_avPointOut[4];  // as drawn this frame
  qvk::CNVec3 m_avPoint[4];     // as integrated
  qvk::CNVec3 m_avPointVel[4];
  float m_fPolyValue = 1.0f;
  float m_fPolyValueVel = 1.0f;
  int32_t m_nSegments = 1;
  std::vector<float> m_vecSegWork;
  std::vector<qvk::CNVec3> m_vecSegVerts;
  qvk::CNVec3 m_vPolyOffset;
  std::vector<t_EffectKeyV3> m_atrkPoint[4];
  std::vector<t_EffectKeyF> m_trkPoly;
};
