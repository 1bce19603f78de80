// Source values of the keyed quad (type 19). Its six lists have no
// parameter kind of their own: they stay empty unless a clone copies them.
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_ParticleSG : public CEffectSrcParam {
 public:
  CEffectSrcParam_ParticleSG() = default;
  CEffectSrcParam_ParticleSG(const CEffectSrcParam_ParticleSG&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  float m_fSG0 = 1.0f;
  float m_fSG1 = 1.0f;
  TEffectKeyList<t_EffectKeyV3> m_lstSGV3;
  TEffectKeyList<t_EffectKeyF> m_lstSGF0;
  TEffectKeyList<t_EffectKeyV2> m_lstSGV2;
  TEffectKeyList<t_EffectKeyV4> m_lstSGV4b;
  TEffectKeyList<t_EffectKeyV4> m_lstSGV4a;
  TEffectKeyList<t_EffectKeyF> m_lstSGF1;
};
