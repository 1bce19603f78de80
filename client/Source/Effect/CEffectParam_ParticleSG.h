// Run-time values of a keyed quad (type 19); its start sets size and rectangle.
#pragma once

#include "CEffectParam.h"

class CEffectSrcParam_ParticleSG;

class CEffectParam_ParticleSG : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::ParticleSG;

  CEffectParam_ParticleSG() : CEffectParam(kClass) {}
  void Setup(const CEffectSrcParam_ParticleSG& src);

  // Setup leaves the size, the rectangle and m_nSGValue as they are; only the two scalars and the
  // tracks below come from the source.
  float m_afSGSize[2] = {};
  float m_afSGRect[4] = {};
  float m_fSG0 = 1.0f;
  float m_fSG1 = 1.0f;
  int32_t m_nSGValue = 0;
  // Setup assigns each track whole, so a second call replaces the keys and does not append to
  // them.
  std::vector<t_EffectKeyV3> m_trkSGV3;
  std::vector<t_EffectKeyF> m_trkSGF0;
  std::vector<t_EffectKeyV2> m_trkSGV2;
  std::vector<t_EffectKeyV4> m_trkSGV4a;
  std::vector<t_EffectKeyF> m_trkSGF1;
  std::vector<t_EffectKeyV4> m_trkSGV4b;
};
