// Source values of the system elements (types 23, 25, 26, 27): camera keys,
// request priority and afterimages.
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_System : public CEffectSrcParam {
 public:
  CEffectSrcParam_System() = default;
  CEffectSrcParam_System(const CEffectSrcParam_System&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  int32_t m_nReqPriority = 0;
  TEffectKeyList<t_EffectKeyCamera> m_lstCamKeys;
  int32_t m_nAfterImages = 0;
  int32_t m_nAfterImageStep = 1;
};
