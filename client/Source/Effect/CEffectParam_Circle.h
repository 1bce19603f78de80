// Run-time values of a circle element, with its trail ring.
#pragma once

#include "CEffectParam.h"

class CEffectSrcParam_Circle;

// One step of a circle element as its trail keeps it.
struct t_EffectHistoryRecord : t_EffectStepRecord {
  float m_fRadius = 0.0f;
  float m_fHeight = 0.0f;
  float m_fWidth = 0.0f;
  float m_fSpin = 0.0f;
};

class CEffectParam_Circle : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::Circle;
  // The most trail records an element keeps, far above any drawn trail: a
  // file's length of 2^31 - 1 would otherwise ask for a ring of 2^31 records.
  static constexpr int32_t kMaxTrailSize = 4096;

  CEffectParam_Circle() : CEffectParam(kClass) {}
  ~CEffectParam_Circle() override;
  void Setup(const CEffectSrcParam_Circle& src);
  // The current values into the trail record (its image exchanged).
  void Snapshot(t_EffectHistoryRecord* pRecord) const;

  float m_fRadius = 0.0f, m_fRadiusVel = 0.0f, m_fRadiusAcc = 0.0f;
  float m_fHeight = 0.0f, m_fHeightVel = 0.0f, m_fHeightAcc = 0.0f;
  float m_fWidth = 0.0f, m_fWidthVel = 0.0f, m_fWidthAcc = 0.0f;
  float m_fSpin = 0.0f;   // as drawn
  float m_fSpin0 = 0.0f;  // as integrated
  float m_fSpinSpeed = 0.0f;
  int32_t m_nSpinDeg = 0;
  int32_t m_nTrailSize = 0;
  float m_fCircleD = 0.0f, m_fCircleDVel = 0.0f, m_fCircleDAcc = 0.0f, m_fCircleE = 0.0f;
  int32_t m_nTrailFrame = 0;
  std::vector<t_EffectHistoryRecord> m_vecTrail;
  std::vector<t_EffectKeyF> m_trkRadius, m_trkWidth, m_trkHeight;
  std::vector<t_EffectKeyF> m_trkCircleD, m_trkCircleE;
  qvk::CNVec3 m_vCircleOffset;
};
