// Source values of the particle emitter (type 20) and of the particles it
// makes.
#pragma once

#include "CEffectSrcParam.h"

// One object describes both sides: the emit and area values drive the emitter, while the part
// values describe what it makes.
class CEffectSrcParam_Particle : public CEffectSrcParam {
 public:
  CEffectSrcParam_Particle() = default;
  // Public because CloneOf in the base class builds the copy with new, and the base's own copy
  // constructor is protected.
  CEffectSrcParam_Particle(const CEffectSrcParam_Particle&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  uint32_t m_dwEmitFlags = 0;
  int32_t m_nEmitMax = 0;
  int32_t m_nPartLife = 0;
  int32_t m_nEmitInterval = 0;
  float m_afPartSize[2] = {};
  float m_afPartSizeVel[2] = {};
  float m_fPartAngle = 0.0f;
  float m_fPartAngleVel = 0.0f;
  float m_avAreaVal[2][4] = {};
  float m_avAreaVel[2][4] = {};
  float m_avAreaAccel[2][4] = {};
  TEffectKeyList<t_EffectKeyV4> m_alstAreaKeys[2];
  // From 0 to a full turn in radians, the same default as in the run-time values.
  float m_afEmitAngle[2] = {0.0f, 6.2831855f};
  std::string m_strAnim;
  std::string m_strAnimPackage;
  std::string m_strAnimImageBank;
  int32_t m_nAnimLoop = 0;
  int32_t m_nPartEffectId = 0;
};
