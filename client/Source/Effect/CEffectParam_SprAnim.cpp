/*
 * Takes the animation names and loop count from the source and marks the animation as not started;
 * m_pSprAnim is not created here.
 */
#include "CEffectParam_SprAnim.h"

#include "CEffectSrcParam_SprAnim.h"
#include "CSprAnim.h"

CEffectParam_SprAnim::CEffectParam_SprAnim() : CEffectParam(kClass) {}
CEffectParam_SprAnim::~CEffectParam_SprAnim() = default;

void CEffectParam_SprAnim::Setup(const CEffectSrcParam_SprAnim& s) {
  CEffectParam::Setup(s);
  m_strAnim = s.m_strAnim;
  m_strAnimPackage = s.m_strAnimPackage;
  m_strAnimImageBank = s.m_strAnimImageBank;
  if (!m_strAnimPackage.empty()) {
    // Cuts at the last backslash: a\b\walk becomes walk, and a name without one stays whole.
    const size_t slash = m_strAnim.rfind('\\');
    if (slash != std::string::npos) m_strAnim.erase(0, slash + 1);
  }
  m_nAnimLoop = s.m_nAnimLoop;
  m_bAnimStarted = 0;
}
