/*
 * Adds the radius, height, width and spin values to the base parameters and copies them into trail
 * records. The records hold image references of their own but do not release them, so the
 * destructor does it for the whole trail.
 */
#include "CEffectParam_Circle.h"

#include "CEffectSrcParam_Circle.h"

#include <ZivA_CNImage.h>

#include <algorithm>

CEffectParam_Circle::~CEffectParam_Circle() {
  for (t_EffectHistoryRecord& r : m_vecTrail)
    if (r.m_hImage != nullptr) r.m_hImage->Release();
}

void CEffectParam_Circle::Setup(const CEffectSrcParam_Circle& s) {
  CEffectParam::Setup(s);
  m_fRadius = s.m_fRadius;
  m_fRadiusVel = s.m_fRadiusVel;
  m_fRadiusAcc = s.m_fRadiusAcc;
  m_fHeight = s.m_fHeight;
  m_fHeightVel = s.m_fHeightVel;
  m_fHeightAcc = s.m_fHeightAcc;
  m_fWidth = s.m_fWidth;
  m_fWidthVel = s.m_fWidthVel;
  m_fWidthAcc = s.m_fWidthAcc;
  // Degrees to radians: 90 becomes about 1.5708.
  m_fSpinSpeed = static_cast<float>(s.m_nSpinDeg) * 0.017453292f;
  m_nSpinDeg = s.m_nSpinDeg;
  // Widened to 64 bits so that adding 1 cannot overflow: a length of 10 gives 11, and 2^31 - 1 is
  // cut to 4096.
  m_nTrailSize = static_cast<int32_t>(std::min<int64_t>(int64_t{s.m_nTrailLen} + 1, kMaxTrailSize));
  m_fCircleD = s.m_fCircleD;
  m_fCircleDVel = s.m_fCircleDVel;
  m_fCircleDAcc = s.m_fCircleDAcc;
  m_fCircleE = s.m_fCircleE;
  m_trkRadius = s.m_lstRadiusKeys;
  m_trkWidth = s.m_lstWidthKeys;
  m_trkHeight = s.m_lstHeightKeys;
  m_trkCircleD = s.m_lstCircleKeysD;
  m_trkCircleE = s.m_lstCircleKeysE;
  m_nTrailFrame = 0;
}

void CEffectParam_Circle::Snapshot(t_EffectHistoryRecord* pRecord) const {
  RecordStep(pRecord);
  t_EffectHistoryRecord& r = *pRecord;
  r.m_fRadius = m_fRadius;
  r.m_fHeight = m_fHeight;
  r.m_fWidth = m_fWidth;
  r.m_fSpin = m_fSpin;
}
