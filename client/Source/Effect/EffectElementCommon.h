// What every element does at its start and at every step, whatever its
// class: random ranges, mirroring, aiming at the target, integrating or
// keying position, rotation and scale, touching the ground, passing the
// target, and the follow-up effects its parameters name.
#pragma once

#include <cstdint>

class CEffectObj;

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

// The age at which this step's tracks are read: the frame minus the delay
// (before the system adds the step), plus the whole frames of the step.
int32_t EffectStepAge(const CEffectObj& obj, float fStep);
bool IsEffectMirrored(const CEffectObj& obj);
