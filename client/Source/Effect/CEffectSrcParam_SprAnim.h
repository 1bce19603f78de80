// Source values of the sprite-animation element (type 28).
#pragma once

#include "CEffectSrcParam.h"

class CEffectSrcParam_SprAnim : public CEffectSrcParam {
 public:
  CEffectSrcParam_SprAnim() = default;
  CEffectSrcParam_SprAnim(const CEffectSrcParam_SprAnim&) = default;
  qvk::TNref_ptr<CEffectSrcParam> Clone() const override { return CloneOf(*this); }

  std::string m_strAnim;
  std::string m_strAnimPackage;  // empty for none
  std::string m_strAnimImageBank;
  int32_t m_nAnimLoop = -1;  // -1 endless, -2 holds the last frame
};
