// The classes of the 35 element types: which source and run-time parameter
// class an element of a type has.
#pragma once

#include <cstdint>

enum class EffectClass : int32_t { None = -1, Sprite, Circle, Poly, ParticleSG, Particle, System, SprAnim };

constexpr int32_t kEffectTypeMin = 1;
constexpr int32_t kEffectTypeMax = 35;

// The class of an element type; None outside 1 to 35.
EffectClass EffectClassOfType(int32_t nType);

class CEffectSrcParam;
// A new source parameter of the type's class with its defaults and the
// type set; null outside 1 to 35.
CEffectSrcParam* NewEffectSrcParam(int32_t nType);
// The class a source parameter belongs to; None for null.
EffectClass EffectClassOfSrc(const CEffectSrcParam* pSrc);
