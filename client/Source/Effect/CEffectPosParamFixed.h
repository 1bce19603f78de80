// A position source at a stored point.
#pragma once

#include "CEffectPosParam.h"

// Gives back the stored values unchanged: the inherited height does not enter the position, and
// SetPos replaces the point outright.
class CEffectPosParamFixed : public CEffectPosParam {
 public:
  CEffectPosParamFixed(const qvk::CNVec3& pos, const qvk::CNVec3& vec, int32_t nDir)
      : m_vPos(pos), m_vVec(vec), m_nDir(nDir) {}

  qvk::TNref_ptr<CEffectPosParam> Clone() const override {
    return qvk::TNref_ptr<CEffectPosParam>(new CEffectPosParamFixed(*this));
  }
  bool IsValid() const override { return true; }
  qvk::CNVec3 GetPos() const override { return m_vPos; }
  qvk::CNVec3 GetVec() const override { return m_vVec; }
  int32_t GetDir() const override { return m_nDir; }
  void SetPos(const qvk::CNVec3& pos) override { m_vPos = pos; }

 protected:
  // Protected, so outside code copies through Clone while subclasses can still build on it.
  CEffectPosParamFixed(const CEffectPosParamFixed&) = default;

  // Open to subclasses because CEffectPosParamActive points at these fields when it is given null
  // pointers.
  qvk::CNVec3 m_vPos;
  qvk::CNVec3 m_vVec;
  int32_t m_nDir = 0;
};
