/*
 * Copies size, angle and their velocities; the one source angle fills both the drawn and the
 * integrated value, so they start equal.
 */
#include "CEffectParam_Sprite.h"

#include "CEffectSrcParam_Sprite.h"

#include <algorithm>
#include <iterator>

void CEffectParam_Sprite::Setup(const CEffectSrcParam_Sprite& s) {
  CEffectParam::Setup(s);
  std::copy(std::begin(s.m_afSize), std::end(s.m_afSize), m_afSize);
  std::copy(std::begin(s.m_afSizeVel), std::end(s.m_afSizeVel), m_afSizeVel);
  m_fAngleVel = s.m_fAngleVel;
  m_fAngle = m_fAngle0 = s.m_fAngle;
}
