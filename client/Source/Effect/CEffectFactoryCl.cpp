#include "CEffectFactoryCl.h"

#include "CEffectParam_Circle.h"
#include "CEffectParam_Particle.h"
#include "CEffectParam_ParticleSG.h"
#include "CEffectParam_Poly.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_Sprite.h"
#include "CEffectParam_System.h"
#include "CEffectSrcParam_Circle.h"
#include "CEffectSrcParam_Particle.h"
#include "CEffectSrcParam_ParticleSG.h"
#include "CEffectSrcParam_Poly.h"
#include "CEffectSrcParam_SprAnim.h"
#include "CEffectSrcParam_Sprite.h"
#include "CEffectSrcParam_System.h"
#include "EffectElementTypes.h"
#include "EffectHitBox.h"

#include <iterator>

namespace {

// The rectangle callback of each type (index = type); none for the types
// that never keep rectangles.
constexpr EffectHitBoxFn kHitBoxes[kEffectTypeMax + 1] = {
    nullptr,
    EffectHitBoxSprite1,
    EffectHitBoxCircle2,
    EffectHitBoxCircle3,
    EffectHitBoxPoly4,
    EffectHitBoxCircle3,
    EffectHitBoxCircle6,
    EffectHitBoxSprite1,
    EffectHitBoxSprite1,
    EffectHitBoxSprite9,
    EffectHitBoxCircle10,
    EffectHitBoxCircle11,
    EffectHitBoxCircle12,
    EffectHitBoxCircle13,
    EffectHitBoxCircle14,
    EffectHitBoxCircle15,
    nullptr,
    EffectHitBoxPoly17,
    nullptr,
    nullptr,
    nullptr,
    EffectHitBoxPoly21,
    EffectHitBoxCircle22,
    nullptr,
    EffectHitBoxPoly24,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    EffectHitBoxSprite29,
    EffectHitBoxCircle15,
    EffectHitBoxCircle15,
    EffectHitBoxCircle32,
    EffectHitBoxCircle32,
    nullptr,
    nullptr,
};

// The draw handler table, in its registration order. The element types'
// drawing is not built yet: every type is entered without a handler, so
// elements run, keep their rectangles and end, but draw nothing.
struct t_DrawHandlerPair {
  int32_t nType;
  EffectDrawFn fnDraw;
};
constexpr t_DrawHandlerPair kDrawHandlers[] = {
    {1, nullptr},  {2, nullptr},  {3, nullptr},  {4, nullptr},  {5, nullptr},  {6, nullptr},  {7, nullptr},
    {8, nullptr},  {9, nullptr},  {10, nullptr}, {11, nullptr}, {14, nullptr}, {13, nullptr}, {12, nullptr},
    {15, nullptr}, {16, nullptr}, {17, nullptr}, {18, nullptr}, {19, nullptr}, {20, nullptr}, {21, nullptr},
    {22, nullptr}, {23, nullptr}, {24, nullptr}, {25, nullptr}, {26, nullptr}, {27, nullptr}, {28, nullptr},
    {29, nullptr}, {30, nullptr}, {31, nullptr}, {32, nullptr}, {33, nullptr}, {34, nullptr}, {35, nullptr},
};
static_assert(std::size(kDrawHandlers) == kEffectTypeMax);

// New run-time parameters of the class, set up from a source of that class;
// null when the source is of another class.
template <class P, class S>
CEffectParam* MakeParam(const CEffectSrcParam* pSrc) {
  const auto* pTyped = dynamic_cast<const S*>(pSrc);
  if (pTyped == nullptr) return nullptr;
  auto* pParam = new P;
  pParam->Setup(*pTyped);
  return pParam;
}

CEffectParam* MakeParamOfClass(EffectClass eClass, const CEffectSrcParam* pSrc) {
  switch (eClass) {
    case EffectClass::Sprite:
      return MakeParam<CEffectParam_Sprite, CEffectSrcParam_Sprite>(pSrc);
    case EffectClass::Circle:
      return MakeParam<CEffectParam_Circle, CEffectSrcParam_Circle>(pSrc);
    case EffectClass::Poly:
      return MakeParam<CEffectParam_Poly, CEffectSrcParam_Poly>(pSrc);
    case EffectClass::ParticleSG:
      return MakeParam<CEffectParam_ParticleSG, CEffectSrcParam_ParticleSG>(pSrc);
    case EffectClass::Particle:
      return MakeParam<CEffectParam_Particle, CEffectSrcParam_Particle>(pSrc);
    case EffectClass::System:
      return MakeParam<CEffectParam_System, CEffectSrcParam_System>(pSrc);
    case EffectClass::SprAnim:
      return MakeParam<CEffectParam_SprAnim, CEffectSrcParam_SprAnim>(pSrc);
    case EffectClass::None:
      break;
  }
  return nullptr;
}

}  // namespace

CEffectObjRef CEffectFactoryCl::CreateElement(const CEffectSrcParam* pSrc) {
  if (pSrc == nullptr) return {};
  const EffectClass eClass = EffectClassOfType(pSrc->m_nType);
  if (eClass == EffectClass::None) return {};
  CEffectParamRef param(MakeParamOfClass(eClass, pSrc));
  if (!param) return {};
  CEffectObjRef obj(new CEffectObj(GetSystem()));
  obj->m_fnHitBox = kHitBoxes[pSrc->m_nType];
  obj->m_fnDraw = GetDrawHandler(pSrc->m_nType);
  obj->m_refParam = param;
  return obj;
}

bool CEffectFactoryCl::RegisterDrawHandlers() {
  for (const t_DrawHandlerPair& pair : kDrawHandlers) RegisterDrawHandler(pair.nType, pair.fnDraw);
  return true;
}
