// What every element does at its start and at every step, whatever its
// class: random ranges, mirroring, aiming at the target, integrating or
// keying position, rotation and scale, touching the ground, passing the
// target, and the follow-up effects its parameters name.
#pragma once

#include "CEffectObj.h"

#include <algorithm>
#include <cstdint>

// The flag of an element that faces the other way (its source looks left).
constexpr uint32_t kEffectMirrored = 0x4;

// The whole frames of a step: the conversion truncates toward zero, as
// trunc does, without the library call.
inline int32_t EffectWholeFrames(float fStep) {
  return static_cast<int32_t>(fStep);
}
// lo + (hi - lo) * k / 100 with k in 0..99 from the element's generator.
float RandRange(CEffectObj& obj, float fLo, float fHi);
// One correction of 2 pi toward the range [-2 pi, 2 pi].
float WrapAngle(float fAngle);
// A number 0..99 from the element's generator (the count goes up first).
int32_t EffectRand100(CEffectObj& obj);

// Always true.
bool InitElementCommon(CEffectObj* pObj);
// Nothing for a finished element.
void UpdateElementCommon(CEffectObj* pObj, float fStep);

// An element's age: its frame less its delay, plus nMore frames. The delay is
// the file's word, so the sum is taken in 64 bits and held within 2^30 frames
// (half a year at 60 a second) either way: a step's frames added to it stay in range.
inline int32_t EffectAge(int32_t nFrame, int32_t nDelay, int32_t nMore = 0) {
  constexpr int64_t kBound = int64_t{1} << 30;
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{nFrame} - nDelay + nMore, -kBound, kBound));
}
// The age at which this step's tracks are read: the frame minus the delay
// (before the system adds the step), plus the whole frames of the step.
// Inline, as the two below: a step asks for them several times.
inline int32_t EffectStepAge(const CEffectObj& obj, float fStep) {
  const CEffectParam* pParam = obj.m_refParam.Get();
  return EffectAge(obj.m_nFrame, pParam != nullptr ? pParam->m_nDelay : 0, EffectWholeFrames(fStep));
}
inline bool IsEffectMirrored(const CEffectObj& obj) {
  const CEffectParam* pParam = obj.m_refParam.Get();
  return pParam != nullptr && (pParam->m_dwFlags & kEffectMirrored) != 0;
}
