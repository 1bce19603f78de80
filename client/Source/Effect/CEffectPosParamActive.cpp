/*
 * Reads position, vector and direction through pointers on each call, so a change in the followed
 * memory shows at once. SetPos never writes to that memory; it only changes the offset.
 */
#include "CEffectPosParamActive.h"

CEffectPosParamActive::CEffectPosParamActive(const qvk::CNVec3* pPos, const qvk::CNVec3* pVec,
                                             const int32_t* pDir)
    : CEffectPosParamFixed({}, {}, 6),
      m_pPos(pPos != nullptr ? pPos : &m_vPos),
      m_pVec(pVec != nullptr ? pVec : &m_vVec),
      m_pDir(pDir != nullptr ? pDir : &m_nDir) {}

CEffectPosParamActive::CEffectPosParamActive(const qvk::CNVec3* pPos, const qvk::CNVec3* pVec, int32_t nDir)
    : CEffectPosParamActive(pPos, pVec, static_cast<const int32_t*>(nullptr)) {
  // The null pointer above made m_pDir name the own field, so this replaces the default 6.
  m_nDir = nDir;
}

// Pointers to the other's own fields are turned to this object's fields; otherwise the clone would
// read memory that dies with the original.
CEffectPosParamActive::CEffectPosParamActive(const CEffectPosParamActive& other)
    : CEffectPosParamFixed(other),
      m_pPos(other.m_pPos == &other.m_vPos ? &m_vPos : other.m_pPos),
      m_vOffset(other.m_vOffset),
      m_pVec(other.m_pVec == &other.m_vVec ? &m_vVec : other.m_pVec),
      m_pDir(other.m_pDir == &other.m_nDir ? &m_nDir : other.m_pDir) {}

qvk::TNref_ptr<CEffectPosParam> CEffectPosParamActive::Clone() const {
  return qvk::TNref_ptr<CEffectPosParam>(new CEffectPosParamActive(*this));
}

qvk::CNVec3 CEffectPosParamActive::GetPos() const {
  const qvk::CNVec3& f = *m_pPos;
  return {f.x + m_vOffset.x, f.y + m_vOffset.y + m_fHeight * 0.5f, f.z + m_vOffset.z};
}

void CEffectPosParamActive::SetPos(const qvk::CNVec3& p) {
  const qvk::CNVec3& f = *m_pPos;
  // Inverse of GetPos: with height 96, followed y 10 and wanted y 100, the offset is 42, and 10 +
  // 42 + 48 gives 100 again.
  m_vOffset = {p.x - f.x, p.y - f.y - m_fHeight * 0.5f, p.z - f.z};
}
