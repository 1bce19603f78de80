// A position source that follows another running effect element (a
// particle's emitter, an element's child effects).
#pragma once

#include "CEffectObj.h"
#include "CEffectPosParam.h"

class CEffectPosParamEmitter : public CEffectPosParam {
 public:
  explicit CEffectPosParamEmitter(const CEffectObjRef& elem) : m_refElem(elem) {}

  qvk::TNref_ptr<CEffectPosParam> Clone() const override {
    return qvk::TNref_ptr<CEffectPosParam>(new CEffectPosParamEmitter(*this));
  }
  bool IsValid() const override { return true; }
  // The element's world position plus the offset; (0, 0, 0) without an
  // element or its parameters.
  qvk::CNVec3 GetPos() const override;
  // Those of the element's first source; (6, 6, 6) and 6 when there is none.
  qvk::CNVec3 GetVec() const override;
  int32_t GetDir() const override;
  void SetPos(const qvk::CNVec3& pos) override;

 private:
  CEffectPosParamEmitter(const CEffectPosParamEmitter&) = default;
  // The element's first source when the element and its parameters exist.
  const CEffectPosParam* ElementSource() const;

  CEffectObjRef m_refElem;
  qvk::CNVec3 m_vOffset;
};
