// Typed access to an element's run-time parameters: a new counted reference
// of the class, empty when the element has none or they are of another class.
#pragma once

#include "CEffectObj.h"

class CEffectParam_Circle;
class CEffectParam_ParticleSG;
class CEffectParam_Poly;
class CEffectParam_SprAnim;
class CEffectParam_Sprite;
class CEffectParam_System;

template <class P>
qvk::TNref_ptr<P> EffectGetParamAs(const CEffectObj& obj) {
  return qvk::TNref_ptr<P>::SharedWith(EffectParamCast<P>(obj.m_refParam.Get()), obj.m_refParam.GetHolder());
}

// The same without a count, for code that ends before the element can let go
// of its parameters (a draw): counting would touch the holder, another cold
// line, on every draw.
template <class P>
P* EffectParamOf(const CEffectObj& obj) {
  return EffectParamCast<P>(obj.m_refParam.Get());
}

qvk::TNref_ptr<CEffectParam_Sprite> EffectGetSpriteParam(const CEffectObj& obj);
qvk::TNref_ptr<CEffectParam_Circle> EffectGetCircleParam(const CEffectObj& obj);
qvk::TNref_ptr<CEffectParam_Poly> EffectGetPolyParam(const CEffectObj& obj);
qvk::TNref_ptr<CEffectParam_ParticleSG> EffectGetParticleSGParam(const CEffectObj& obj);
qvk::TNref_ptr<CEffectParam_System> EffectGetSystemParam(const CEffectObj& obj);
qvk::TNref_ptr<CEffectParam_SprAnim> EffectGetSprAnimParam(const CEffectObj& obj);
// The parameters without a cast.
inline CEffectParamRef EffectGetParamRef(const CEffectObj& obj) {
  return obj.m_refParam;
}
