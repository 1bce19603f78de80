/*
 * Runs the base set-up, then copies two scalars and six key lists; the size and rectangle are not
 * touched.
 */
#include "CEffectParam_ParticleSG.h"

#include "CEffectSrcParam_ParticleSG.h"

void CEffectParam_ParticleSG::Setup(const CEffectSrcParam_ParticleSG& s) {
  CEffectParam::Setup(s);
  m_fSG0 = s.m_fSG0;
  m_fSG1 = s.m_fSG1;
  m_trkSGV3 = s.m_lstSGV3;
  m_trkSGF0 = s.m_lstSGF0;
  m_trkSGV2 = s.m_lstSGV2;
  m_trkSGV4a = s.m_lstSGV4a;
  m_trkSGF1 = s.m_lstSGF1;
  m_trkSGV4b = s.m_lstSGV4b;
}
