// The work of the system elements in their step: the camera request of
// type 23, the afterimage ring of types 25 and 26 and the system request of
// type 27.
#pragma once

#include <Sys_CNVec.h>

#include <cstdint>

class CEffectObj;
class CEffectParam_System;
struct t_EffectCameraReq;
struct t_EffectKeyCamera;

// The position a camera key names (anchor mode in its low four flag bits);
// false when it names none.
bool GetEffectPosByMode(const CEffectObj& obj, const CEffectParam_System& p, const t_EffectKeyCamera& key,
                        qvk::CNVec3* pOut);
// The camera request of the key at age a; true when it is to be posted.
bool EvalCameraKeys(const CEffectObj& obj, const CEffectParam_System& p, int32_t a, t_EffectCameraReq* pReq);
// After the common step of a visible element: a is its age before the
// step, n the step's whole frames.
void StepSystemElement(CEffectObj& obj, CEffectParam_System& p, int32_t a, int32_t n);
