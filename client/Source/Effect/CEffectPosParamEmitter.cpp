/*
 * Follows a running element by asking GetEffectPos for its position on each call and adding an own
 * offset. Vector and direction come from the element's first position source, with fixed values as
 * a fallback.
 */
#include "CEffectPosParamEmitter.h"

#include "CEffectParam_Circle.h"
#include "EffectElementPos.h"

#include <cmath>

namespace {

constexpr int32_t kTypeCircle34 = 34;

}  // namespace

qvk::CNVec3 CEffectPosParamEmitter::GetPos() const {
  const CEffectObj* pElem = m_refElem.Get();
  if (pElem == nullptr || !pElem->m_refParam) return {};
  const CEffectParam& param = *pElem->m_refParam;
  qvk::CNVec3 pos = GetEffectPos(*pElem, param, param.m_vPos);
  pos += m_vOffset;
  const auto* pCircle = EffectParamCast<CEffectParam_Circle>(pElem->m_refParam.Get());
  // Type 34 adds a point from three separate angles in radians, scaled by the circle's current
  // width and height: with all angles 0 and width 10 it adds (10, 0, 0).
  if (param.m_nType == kTypeCircle34 && pCircle != nullptr) {
    pos += qvk::CNVec3(std::cos(param.m_vRot.x) * pCircle->m_fWidth,
                       std::sin(param.m_vRot.y) * pCircle->m_fHeight,
                       std::sin(param.m_vRot.z) * pCircle->m_fWidth);
  }
  return pos;
}

const CEffectPosParam* CEffectPosParamEmitter::ElementSource() const {
  const CEffectObj* pElem = m_refElem.Get();
  return pElem != nullptr && pElem->m_refParam ? pElem->m_refPos.Get() : nullptr;
}

qvk::CNVec3 CEffectPosParamEmitter::GetVec() const {
  const CEffectPosParam* pSource = ElementSource();
  return pSource != nullptr ? pSource->GetVec() : qvk::CNVec3(6.0f, 6.0f, 6.0f);
}

int32_t CEffectPosParamEmitter::GetDir() const {
  const CEffectPosParam* pSource = ElementSource();
  return pSource != nullptr ? pSource->GetDir() : 6;
}

void CEffectPosParamEmitter::SetPos(const qvk::CNVec3& p) {
  const qvk::CNVec3 g = GetPos();
  // GetPos already holds the old offset and any circle shift, so only the remaining difference is
  // added.
  m_vOffset += qvk::CNVec3(p.x - g.x, p.y - g.y, p.z - g.z);
}
