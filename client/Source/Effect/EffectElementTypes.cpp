/*
 * Turns an element's type number into its class through one table and makes the matching source
 * parameter. Creation asks the same table as the lookup, so the two cannot disagree. The reverse
 * lookup goes by the object's real class and does not read its stored type number.
 */
#include "EffectElementTypes.h"

#include "CEffectSrcParam_Circle.h"
#include "CEffectSrcParam_Particle.h"
#include "CEffectSrcParam_ParticleSG.h"
#include "CEffectSrcParam_Poly.h"
#include "CEffectSrcParam_SprAnim.h"
#include "CEffectSrcParam_Sprite.h"
#include "CEffectSrcParam_System.h"

namespace {

using C = EffectClass;
// The type number itself is the index, so entry 0 is only a filler. When kEffectTypeMax grows, the
// new entry must be added too: one left out would be zero, which is Sprite and not None.
constexpr EffectClass kTypeClass[kEffectTypeMax + 1] = {
    C::None,                                                                  // 0
    C::Sprite,     C::Circle,   C::Circle, C::Poly,    C::Circle, C::Circle,  // 1-6
    C::Sprite,     C::Sprite,   C::Sprite, C::Circle,  C::Circle, C::Circle,  // 7-12
    C::Circle,     C::Circle,   C::Circle, C::Poly,    C::Poly,   C::Poly,    // 13-18
    C::ParticleSG, C::Particle, C::Poly,   C::Circle,  C::System, C::Poly,    // 19-24
    C::System,     C::System,   C::System, C::SprAnim, C::Sprite, C::Circle,  // 25-30
    C::Circle,     C::Circle,   C::Circle, C::Circle,  C::Poly,               // 31-35
};

}  // namespace

EffectClass EffectClassOfType(int32_t nType) {
  return nType < kEffectTypeMin || nType > kEffectTypeMax ? C::None : kTypeClass[nType];
}

CEffectSrcParam* NewEffectSrcParam(int32_t nType) {
  CEffectSrcParam* pSrc = nullptr;
  switch (EffectClassOfType(nType)) {
    case C::Sprite:
      pSrc = new CEffectSrcParam_Sprite;
      break;
    case C::Circle:
      pSrc = new CEffectSrcParam_Circle;
      break;
    case C::Poly:
      pSrc = new CEffectSrcParam_Poly;
      break;
    case C::ParticleSG:
      pSrc = new CEffectSrcParam_ParticleSG;
      break;
    case C::Particle:
      pSrc = new CEffectSrcParam_Particle;
      break;
    case C::System:
      pSrc = new CEffectSrcParam_System;
      break;
    case C::SprAnim:
      pSrc = new CEffectSrcParam_SprAnim;
      break;
    case C::None:
      return nullptr;
  }
  // The class does not tell the type, since types 2 and 34 both make a Circle, so the number is
  // stored in the object. The caller owns what is returned.
  pSrc->m_nType = nType;
  return pSrc;
}

EffectClass EffectClassOfSrc(const CEffectSrcParam* pSrc) {
  // A null pointer fails each cast and ends at None. Should one of these classes ever derive from
  // another, the derived one must be tested first.
  if (dynamic_cast<const CEffectSrcParam_Sprite*>(pSrc) != nullptr) return C::Sprite;
  if (dynamic_cast<const CEffectSrcParam_Circle*>(pSrc) != nullptr) return C::Circle;
  if (dynamic_cast<const CEffectSrcParam_Poly*>(pSrc) != nullptr) return C::Poly;
  if (dynamic_cast<const CEffectSrcParam_ParticleSG*>(pSrc) != nullptr) return C::ParticleSG;
  if (dynamic_cast<const CEffectSrcParam_Particle*>(pSrc) != nullptr) return C::Particle;
  if (dynamic_cast<const CEffectSrcParam_System*>(pSrc) != nullptr) return C::System;
  if (dynamic_cast<const CEffectSrcParam_SprAnim*>(pSrc) != nullptr) return C::SprAnim;
  return C::None;
}
