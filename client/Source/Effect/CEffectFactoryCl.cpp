/*
 * Supplies the element objects that a running effect asks for. The source's type number is first
 * mapped to a class; the class chooses the run-time parameters and the start and step callbacks,
 * while the type itself chooses the hit rectangle callback and the draw handler.
 * RegisterDrawHandlers has to run before the first CreateElement, because each object takes its
 * handler over when it is created.
 */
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
#include "EffectClassCallbacks.h"
#include "EffectDrawHandlers.h"
#include "EffectElementTypes.h"
#include "EffectHitBox.h"
#include "EffectParticleEmitter.h"
#include "EffectSoundCues.h"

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

// The draw handler table, in its registration order; types 20, 23 and 27
// draw nothing.
struct t_DrawHandlerPair {
  int32_t nType;
  EffectDrawFn fnDraw;
};
// Types may share a function: 1 and 7 both use EffectDrawSprite1. The sharing need not match that
// of the rectangle table, where type 30 uses the callback of type 15 but has a draw handler of its
// own here. The order of the rows does not affect lookups, which go by type number.
constexpr t_DrawHandlerPair kDrawHandlers[] = {
    {1, EffectDrawSprite1},
    {2, EffectDrawCircle2},
    {3, EffectDrawCircle3},
    {4, EffectDrawPoly4},
    {5, EffectDrawCircle5},
    {6, EffectDrawCircle6},
    {7, EffectDrawSprite1},
    {8, EffectDrawSprite8},
    {9, EffectDrawSprite9},
    {10, EffectDrawCircle10},
    {11, EffectDrawCircle11},
    {14, EffectDrawCircle14},
    {13, EffectDrawCircle13},
    {12, EffectDrawCircle12},
    {15, EffectDrawCircle15},
    {16, EffectDrawPoly16},
    {17, EffectDrawPoly17},
    {18, EffectDrawPoly18},
    {19, EffectDrawParticleSG19},
    {20, nullptr},
    {21, EffectDrawPoly21},
    {22, EffectDrawCircle22},
    {23, nullptr},
    {24, EffectDrawPoly24},
    {25, EffectDrawSystem25},
    {26, EffectDrawSystem26},
    {27, nullptr},
    {28, EffectDrawSprAnim28},
    {29, EffectDrawSprite29},
    {30, EffectDrawCircle30},
    {31, EffectDrawCircle31},
    {32, EffectDrawCircle32},
    {33, EffectDrawCircle33},
    {34, EffectDrawCircle34},
    {35, EffectDrawPoly35},
};
// Raising kEffectTypeMax without adding a row stops the build. Only the number of rows is
// compared, so a type listed twice would pass.
static_assert(std::size(kDrawHandlers) == kEffectTypeMax);

// New run-time parameters of the class, set up from a source of that class;
// null when the source is of another class.
// The start and step callbacks of each class.
struct t_ClassCallbacks {
  // Both callbacks are null for EffectClass::None.
  EffectInitFn fnInit;
  EffectUpdateFn fnUpdate;
};
// Each class needs a case here as well as in MakeParamOfClass. Without one here its objects would
// get null callbacks; without one there CreateElement would return nothing.
t_ClassCallbacks CallbacksOfClass(EffectClass eClass) {
  switch (eClass) {
    case EffectClass::Sprite:
      return {InitSprite, UpdateSprite};
    case EffectClass::Circle:
      return {InitCircle, UpdateCircle};
    case EffectClass::Poly:
      return {InitPoly, UpdatePoly};
    case EffectClass::ParticleSG:
      return {InitParticleSG, UpdateParticleSG};
    case EffectClass::System:
      return {InitSystem, UpdateSystem};
    case EffectClass::SprAnim:
      return {InitSprAnim, UpdateSprAnim};
    case EffectClass::Particle:
      return {InitParticle, UpdateParticle};
    case EffectClass::None:
      break;
  }
  return {nullptr, nullptr};
}

template <class P, class S>
CEffectParam* MakeParam(const CEffectSrcParam* pSrc) {
  // The cast checks that the source object really is of the class its type number calls for. A
  // mismatch or a null source gives null instead of parameters read from the wrong layout.
  const auto* pTyped = dynamic_cast<const S*>(pSrc);
  if (pTyped == nullptr) return nullptr;
  // The new object is returned without an owner; CreateElement puts it into a reference straight
  // away.
  auto* pParam = new P;
  pParam->Setup(*pTyped);
  return pParam;
}

// Pairs each run-time parameter class with the source class it is set up from. The class returned
// must be the one that the callbacks of the same EffectClass work on.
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
  // The type is used below as an index into kHitBoxes with no further range check, so
  // EffectClassOfType must give None for numbers outside the table.
  if (eClass == EffectClass::None) return {};
  CEffectParamRef param(MakeParamOfClass(eClass, pSrc));
  // Empty when the source is not of the class its type stands for. The root's spawn loop then
  // stops asking for more instances.
  if (!param) return {};
  CEffectObjRef obj(new CEffectObj(GetSystem()));
  // For type 5 this picks EffectHitBoxCircle3, the callback of type 3; types such as 16 or 25 get
  // null, as they keep no rectangles.
  obj->m_fnHitBox = kHitBoxes[pSrc->m_nType];
  // Null for types 20, 23 and 27. A handler registered after this point does not reach the object.
  obj->m_fnDraw = GetDrawHandler(pSrc->m_nType);
  const t_ClassCallbacks callbacks = CallbacksOfClass(eClass);
  obj->m_fnInit = callbacks.fnInit;
  // The sound callback is the same for every class.
  obj->m_fnSoundCue = PlayEffectSoundCues;
  obj->m_fnUpdate = callbacks.fnUpdate;
  obj->m_refParam = param;
  // Position, scale, link and catch-up are still unset here; SpawnLinked fills them in before it
  // passes the object to the system.
  return obj;
}

bool CEffectFactoryCl::RegisterDrawHandlers() {
  // The single results are not looked at. A second call leaves the table as it is, since types
  // already entered are not replaced.
  for (const t_DrawHandlerPair& pair : kDrawHandlers) RegisterDrawHandler(pair.nType, pair.fnDraw);
  return true;
}
