/*
 * Gives each parameter class a plain function around EffectGetParamAs, instantiated here where the
 * class headers are included, so a caller can ask for a typed reference with only the forward
 * declarations. The result shares the holder of the element's own reference, and the element
 * itself is not changed.
 */
#include "EffectParamAccess.h"

#include "CEffectParam_Circle.h"
#include "CEffectParam_ParticleSG.h"
#include "CEffectParam_Poly.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_Sprite.h"
#include "CEffectParam_System.h"

qvk::TNref_ptr<CEffectParam_Sprite> EffectGetSpriteParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_Sprite>(obj);
}
qvk::TNref_ptr<CEffectParam_Circle> EffectGetCircleParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_Circle>(obj);
}
qvk::TNref_ptr<CEffectParam_Poly> EffectGetPolyParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_Poly>(obj);
}
qvk::TNref_ptr<CEffectParam_ParticleSG> EffectGetParticleSGParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_ParticleSG>(obj);
}
qvk::TNref_ptr<CEffectParam_System> EffectGetSystemParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_System>(obj);
}
qvk::TNref_ptr<CEffectParam_SprAnim> EffectGetSprAnimParam(const CEffectObj& obj) {
  return EffectGetParamAs<CEffectParam_SprAnim>(obj);
}
