// Run-time values of a sprite-animation element.
#pragma once

#include "CEffectParam.h"

#include <memory>

class CEffectSrcParam_SprAnim;
class CImageBankMap;
class CSprAnim;

class CEffectParam_SprAnim : public CEffectParam {
 public:
  static constexpr EffectClass kClass = EffectClass::SprAnim;

  // Both are defined in the .cpp, where CSprAnim is a complete type: the unique_ptr below cannot
  // delete an object of a type that is only declared.
  CEffectParam_SprAnim();
  ~CEffectParam_SprAnim() override;
  void Setup(const CEffectSrcParam_SprAnim& src);

  std::string m_strAnim;
  std::string m_strAnimPackage;
  std::string m_strAnimImageBank;
  CImageBankMap* m_pAnimBankMap = nullptr;  // not owned
  std::unique_ptr<CSprAnim> m_pSprAnim;
  // Copied from the source by Setup, which also clears the started flag.
  int32_t m_nAnimLoop = 0;
  uint8_t m_bAnimStarted = 0;
};
