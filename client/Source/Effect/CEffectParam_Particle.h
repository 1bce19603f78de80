// Run-time values of a particle emitter: its area, its emission count and
// the template every particle is made from.
#pragma once

#include "CEffectParam.h"
#include "CEffectSrcParam.h"

class CEffectObj;
class CEffectSrcParam_Particle;

class CEffectParam_Particle : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::Particle;

  CEffectParam_Particle() : CEffectParam(kClass) {}
  // The emitter's own set-up (no base set-up): the template is built from
  // the source unless the particles are effects of their own.
  void Setup(const CEffectSrcParam_Particle& src);

  std::list<qvk::TNref_ptr<CEffectObj>> m_lstParticles;
  CEffectSrcParamRef m_pTemplate;
  int32_t m_nEmitted = 0;
  int32_t m_nEmitMax = 0;
  int32_t m_nNextEmit = 0;
  int32_t m_nEmitInterval = 0;
  uint32_t m_dwEmitFlags = 0;
  float m_avArea[2][4] = {};
  float m_avAreaVal[2][4] = {};
  float m_avAreaVel[2][4] = {};
  float m_avAreaAccel[2][4] = {};
  std::vector<t_EffectKeyV4> m_atrkArea[2];
  float m_afEmitAngle[2] = {0.0f, 6.2831855f};
  float m_afSizeMax[2] = {};
  int32_t m_nPartEffectId = 0;

 private:
  CEffectSrcParamRef MakeTemplate(const CEffectSrcParam_Particle& src) const;
};
