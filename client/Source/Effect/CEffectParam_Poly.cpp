#include "CEffectParam_Poly.h"

#include "CEffectSrcParam_Poly.h"

#include <algorithm>

namespace {

// Room for a curve's segments: a count from the file beyond this is not one.
constexpr int32_t kMaxSegments = 4096;

}  // namespace

void CEffectParam_Poly::Setup(const CEffectSrcParam_Poly& s) {
  CEffectParam::Setup(s);
  for (int i = 0; i < 4; ++i) {
    m_avPoint[i] = m_avPointOut[i] = s.m_avPoint[i];
    m_avPointVel[i] = s.m_avPointVel[i];
    m_atrkPoint[i] = s.m_alstPointKeys[i];
  }
  m_fPolyValue = s.m_fPolyValue;
  m_fPolyValueVel = s.m_fPolyValueVel;
  m_nSegments = std::clamp(s.m_nSegments, 0, kMaxSegments);
  m_trkPoly = s.m_lstPolyKeys;
  m_vecSegWork.assign(static_cast<size_t>(m_nSegments), 0.0f);
  m_vecSegVerts.assign(static_cast<size_t>(m_nSegments) + 1, qvk::CNVec3());
}
