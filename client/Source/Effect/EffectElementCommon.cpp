/*
 * Carries out the shared start and step of an effect element by rewriting the parameter object it
 * holds. InitElementCommon adds random offsets, settles mirroring, aims at the target and starts
 * child effects; UpdateElementCommon then moves the element, tests it against ground and target,
 * and turns and scales it. Flags and start values settled at the start steer each later step, so
 * the start has to come first. Random numbers are drawn from the element's own generator, so the
 * order and number of draws are part of the result.
 */
#include "EffectElementCommon.h"

#include "CEffectCtrlObj.h"
#include "CEffectFactory.h"
#include "CEffectObj.h"
#include "CEffectParam_Poly.h"
#include "CEffectParam_Sprite.h"
#include "CEffectPosParamEmitter.h"
#include "CEffectPosParamFixed.h"
#include "CEffectSystem.h"
#include "EffectElementPos.h"
#include "EffectTrack.h"

#include <Sys_NRand.h>

#include <cmath>

namespace {

constexpr uint32_t kAimMotion = 0x20;
constexpr uint32_t kFinishOnPass = 0x80;
constexpr uint32_t kFaceTarget = 0x200;
constexpr uint32_t kFinishOnGround = 0x100000;
constexpr uint32_t kBounce = 0x200000;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

qvk::CNVec3 Add(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
qvk::CNVec3 Scaled(const qvk::CNVec3& v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}

// Without a source the direction is 6, which InitElementCommon does not take for the mirrored
// direction 2.
int32_t SourceDir(const CEffectPosParamRef& src) {
  return src ? src->GetDir() : 6;
}

// The offset with its x negated when mirrored.
qvk::CNVec3 MirrorX(const qvk::CNVec3& v, bool bMirrored) {
  return bMirrored ? qvk::CNVec3(-v.x, v.y, v.z) : v;
}

void DrawRandomRanges(CEffectObj& obj, CEffectParam& p) {
  // All 18 numbers are drawn even when a position track makes nine of them unused, so the
  // generator advances equally in both cases. The offsets are added to the stored values, so a
  // second run on the same parameter would add them again.
  for (int i = 0; i < 6; ++i) {
    p.m_avRand[i].x = RandRange(obj, p.m_avRandMin[i].x, p.m_avRandMax[i].x);
    p.m_avRand[i].y = RandRange(obj, p.m_avRandMin[i].y, p.m_avRandMax[i].y);
    p.m_avRand[i].z = RandRange(obj, p.m_avRandMin[i].z, p.m_avRandMax[i].z);
  }
  if (p.m_trkPos.empty()) {
    p.m_vPos0 += p.m_avRand[0];
    p.m_vVel += p.m_avRand[1];
    p.m_vAccel += p.m_avRand[2];
  }
  p.m_vRot0 += p.m_avRand[3];
  p.m_vRotVel += p.m_avRand[4];
  p.m_vRotAccel += p.m_avRand[5];
}

// The arcsine covers only the right half of the circle, so a direction to the left is reflected:
// (-0.6, 0.8) gives pi - 0.927 = 2.214 radians. The direction must be of unit length or y could
// leave the arcsine's range.
float TurnOf(const qvk::CNVec3& d) {
  return d.x < 0.0f ? kPi - std::asin(d.y) : std::asin(d.y);
}

void FaceTarget(CEffectParam& p, const qvk::CNVec3& d) {
  // The element is already at its target and there is nothing to face. Dropping the flag lets
  // StepRotation turn it in the ordinary way.
  if (d.IsZero()) {
    p.m_dwFlags &= ~kFaceTarget;
    return;
  }
  if (auto* pSprite = EffectParamCast<CEffectParam_Sprite>(&p)) {
    // With no x part the turn is a quarter up or down, by the sign of y. It is added to the
    // starting angle, so a sprite that starts tilted keeps its tilt.
    const float fTurn = d.x != 0.0f ? TurnOf(d) : (d.y >= 0.0f ? kPi / 2 : -kPi / 2);
    pSprite->m_fAngle0 += fTurn;
    pSprite->m_fAngleVel = 0.0f;
    return;
  }
  // Other types lean by the z part of the direction and turn by its x and y. Speeds and
  // accelerations are cleared so that no rotation is left over.
  p.m_vRot0.x = WrapAngle(0.0f);
  p.m_vRot0.y = WrapAngle(std::asin(d.z));
  p.m_vRot0.z = WrapAngle(p.m_vRot0.z + TurnOf(d));
  p.m_vRotVel = {};
  p.m_vRotAccel = {};
}

// A started effect takes over what the element passes on and joins the
// running list (and the controlling effect's links).
void Register(CEffectObj& obj, const CEffectObjRef& child, uint32_t uId) {
  // The system must not be null here. The callers meet this because their child comes from that
  // same system's factory. The fields are filled in before AddEffect puts the child on the list.
  child->SetCtrl(obj.m_refCtrl);
  child->m_bCameraCtrl = obj.m_bCameraCtrl;
  child->m_vScale = obj.m_vScale;
  child->m_uEffectId = uId;
  child->m_bAlwaysDraw = obj.m_bAlwaysDraw;
  if (CEffectCtrlObj* pCtrl = obj.GetCtrl()) pCtrl->m_children.Add(child, 0, 0, 0);
  obj.m_pSystem->AddEffect(child);
}

void StartChildren(CEffectObj& obj, const CEffectParam& p) {
  CEffectFactory* pFactory = obj.m_pSystem != nullptr ? obj.m_pSystem->GetFactory() : nullptr;
  if (pFactory == nullptr) return;
  for (const int32_t nId : p.m_vecStartEffectIds) {
    CEffectObjRef child(pFactory->Create(static_cast<uint32_t>(nId)));
    // An id the factory cannot create is skipped before a seed is drawn, so it does not advance
    // the generator.
    if (!child) continue;
    child->m_refPos = CEffectPosParamRef(new CEffectPosParamEmitter(obj.m_pSystem->FindById(obj.m_uId)));
    if (obj.m_refPos2) child->m_refPos2 = obj.m_refPos2->Clone();
    if (obj.m_bCatchUp != 0) {
      child->m_bCatchUp = 1;
      child->m_nCatchUpFrames = obj.m_nCatchUpFrames;
    }
    // The seed is taken straight from the generator, so the count is raised by hand, as
    // EffectRand100 does for its own draws.
    ++obj.m_nRandCount;
    child->m_uSeed = obj.m_pRand->GetU32();
    Register(obj, child, static_cast<uint32_t>(nId));
  }
}

// An effect started by the step (ground or pass) with its catch-up.
void RegisterStepped(CEffectObj& obj, const CEffectObjRef& child, uint32_t uId, int32_t n) {
  child->m_bCatchUp = 1;
  // The child begins inside a step of n frames and has those to make up, besides any the element
  // was itself given: 3 frames in the step and 5 inherited make 8.
  child->m_nCatchUpFrames = obj.m_bCatchUp != 0 ? n + obj.m_nCatchUpFrames : n;
  Register(obj, child, uId);
}

void TouchGround(CEffectObj& obj, CEffectParam& p, const qvk::CNVec3& w, int32_t n) {
  // Finishing is tested first, so it wins over bouncing when both flags are set.
  if ((p.m_dwFlags & kFinishOnGround) != 0) {
    obj.Finish();
  } else if ((p.m_dwFlags & kBounce) != 0) {
    p.m_vVel = {p.m_vVel.x * p.m_vBounce.x, p.m_vVel.y * p.m_vBounce.y, p.m_vVel.z * p.m_vBounce.z};
    if (p.m_vVel.y + p.m_vPos.y < 0.0f) p.m_vPos.y = -p.m_vVel.y;
  }
  // A named ground effect ends the element whichever flags are set; without one, only the flag
  // above can finish it here.
  if (p.m_nGroundEffectId == 0) return;
  const int32_t d = SourceDir(obj.m_refPos);
  obj.Finish();
  const float h = obj.m_refPos ? obj.m_refPos->GetHeight() : 0.0f;
  CEffectFactory* pFactory = obj.m_pSystem != nullptr ? obj.m_pSystem->GetFactory() : nullptr;
  CEffectObjRef child(pFactory != nullptr ? pFactory->Create(static_cast<uint32_t>(p.m_nGroundEffectId))
                                          : CEffectCtrlObjRef());
  if (!child) return;
  // The child starts where the element came down, raised to half the source's height, so a height
  // of 2 gives y = 1. Both of its positions are fixed at this point and do not follow the source.
  const qvk::CNVec3 at(w.x, h * 0.5f, w.z);
  child->m_refPos = CEffectPosParamRef(new CEffectPosParamFixed(at, {}, d));
  child->m_refPos2 = CEffectPosParamRef(new CEffectPosParamFixed(at, {}, d));
  RegisterStepped(obj, child, static_cast<uint32_t>(p.m_nGroundEffectId), n);
}

void PassTarget(CEffectObj& obj, const CEffectParam& p, const qvk::CNVec3& w, int32_t n) {
  if (!obj.m_refPos2) return;
  const qvk::CNVec3 t = obj.m_refPos2->GetPos();
  // Only x is compared, in the direction of travel. With the target at 10, an element at 11 has
  // passed it, a mirrored one has passed at 9, and one at exactly 10 has not passed either way.
  const bool bPassed = (p.m_dwFlags & kEffectMirrored) != 0 ? w.x < t.x : w.x > t.x;
  if (!bPassed) return;
  if (p.m_nPassEffectId == 0) {
    if ((p.m_dwFlags & kFinishOnPass) != 0) obj.Finish();
    return;
  }
  // With a pass effect named, the element ends even without kFinishOnPass, and the child takes
  // over its two positions.
  obj.Finish();
  CEffectFactory* pFactory = obj.m_pSystem != nullptr ? obj.m_pSystem->GetFactory() : nullptr;
  CEffectObjRef child(pFactory != nullptr ? pFactory->Create(static_cast<uint32_t>(p.m_nPassEffectId))
                                          : CEffectCtrlObjRef());
  if (!child) return;
  child->m_refPos = obj.m_refPos;
  child->m_refPos2 = obj.m_refPos2;
  RegisterStepped(obj, child, static_cast<uint32_t>(p.m_nPassEffectId), n);
}

// n steps of a value moving at a speed that changes by a rate, in registers.
void Integrate(qvk::CNVec3* pValue, qvk::CNVec3* pSpeed, const qvk::CNVec3& rate, int32_t n) {
  // The value moves by the old speed before the speed changes. From value 0, speed 2 and rate 1,
  // three steps give 2, 5 and 9 and leave the speed at 5. With n at 0 nothing changes.
  qvk::CNVec3 value = *pValue, speed = *pSpeed;
  for (int32_t k = 0; k < n; ++k) {
    value += speed;
    speed += rate;
  }
  *pValue = value;
  *pSpeed = speed;
}

// The axes do not meet, so each runs its n steps alone, in registers.
void StepAngle(float* pRot, float* pVel, float fAccel, int32_t n) {
  float fRot = *pRot, fVel = *pVel;
  for (int32_t k = 0; k < n; ++k) {
    // WrapAngle takes off one turn at most, so it runs on every frame and not once after all n.
    if (fVel != 0.0f) fRot = WrapAngle(fRot + fVel);
    fVel += fAccel;
  }
  *pRot = fRot;
  *pVel = fVel;
}

void StepRotation(CEffectParam& p, int32_t n, bool bMirrored) {
  if ((p.m_dwFlags & kFaceTarget) == 0) {
    StepAngle(&p.m_vRot0.x, &p.m_vRotVel.x, p.m_vRotAccel.x, n);
    StepAngle(&p.m_vRot0.y, &p.m_vRotVel.y, p.m_vRotAccel.y, n);
    StepAngle(&p.m_vRot0.z, &p.m_vRotVel.z, p.m_vRotAccel.z, n);
  }
  // The visible rotation is derived anew from m_vRot0 at each step, so the mirroring below does
  // not build up. An element that faces its target skips it, since its angles already come from
  // the real direction.
  p.m_vRot = p.m_vRot0;
  if (bMirrored && (p.m_dwFlags & kFaceTarget) == 0)
    p.m_vRot = {-p.m_vRot0.x, kPi - p.m_vRot0.y, -p.m_vRot0.z};
}

}  // namespace

int32_t EffectRand100(CEffectObj& obj) {
  ++obj.m_nRandCount;
  return qvk::NRandMT(*obj.m_pRand, 100);
}

float RandRange(CEffectObj& obj, float fLo, float fHi) {
  const int32_t k = EffectRand100(obj);
  // The upper bound is never quite reached: from 2 to 4, k = 50 gives 3 and k = 99 gives 3.98.
  // Equal bounds still use up a number.
  return fLo + (fHi - fLo) * static_cast<float>(k) * 0.01f;
}

float WrapAngle(float fAngle) {
  // An angle of 7 becomes about 0.717, but 20 becomes about 13.717 and is still outside the range,
  // so callers must not let angles run several turns ahead.
  if (fAngle > kTwoPi) return fAngle - kTwoPi;
  if (fAngle < -kTwoPi) return fAngle + kTwoPi;
  return fAngle;
}

bool InitElementCommon(CEffectObj* pObj) {
  CEffectObj& obj = *pObj;
  // The start hook runs before the parameter is looked at, so it is called even for an element
  // that has none.
  if (obj.m_pSystem != nullptr && obj.m_pSystem->m_fnElemStart != nullptr) obj.m_pSystem->m_fnElemStart(pObj);
  CEffectParam* pParam = obj.m_refParam.Get();
  if (pParam == nullptr) return true;
  CEffectParam& p = *pParam;
  // In mode 3 source and target change places. This has to come first, because direction, position
  // and aim below all read the swapped pair.
  if (p.m_nFollowMode == 3) std::swap(obj.m_refPos, obj.m_refPos2);
  DrawRandomRanges(obj, p);
  // After the swap an empty second position means there was no source to begin with, so the
  // direction of the other one must not cause mirroring.
  const bool bNoMirror = p.m_nFollowMode == 3 && !obj.m_refPos2;
  if (!bNoMirror && SourceDir(obj.m_refPos) == 2) p.m_dwFlags |= kEffectMirrored;
  const bool bMirrored = (p.m_dwFlags & kEffectMirrored) != 0;
  const qvk::CNVec3 e = GetEffectPos(obj, p, MirrorX(p.m_vPos, bMirrored));
  // Without a second position the aim is taken toward the origin.
  const qvk::CNVec3 t = obj.m_refPos2 ? obj.m_refPos2->GetPos() : qvk::CNVec3();
  qvk::CNVec3 d(t.x - e.x, t.y - e.y, t.z - e.z);
  if (!d.IsZero()) d.Normalize();
  if ((p.m_dwFlags & kAimMotion) != 0) {
    // The speed keeps its length and takes the new direction. Its x is negated for a mirrored
    // element because the step mirrors the position again: toward (-1, 0, 0) at speed 5 the stored
    // x grows by 5 and the visible x falls by 5.
    p.m_vVel = MirrorX(Scaled(d, p.m_vVel.Length()), bMirrored);
    p.m_vAccel = MirrorX(Scaled(d, p.m_vAccel.Length()), bMirrored);
  }
  if ((p.m_dwFlags & kFaceTarget) != 0) FaceTarget(p, d);
  StartChildren(obj, p);
  return true;
}

void UpdateElementCommon(CEffectObj* pObj, float fStep) {
  CEffectObj& obj = *pObj;
  CEffectParam* pParam = obj.m_refParam.Get();
  if (obj.m_bFinished != 0 || pParam == nullptr) return;
  CEffectParam& p = *pParam;
  // The fraction of a step is dropped, so a step of 2.9 moves the element by 2 frames.
  const int32_t n = EffectWholeFrames(fStep);
  const int32_t t = EffectStepAge(obj, fStep);
  const bool bMirrored = (p.m_dwFlags & kEffectMirrored) != 0;
  if (p.m_trkPos.empty()) {
    Integrate(&p.m_vPos0, &p.m_vVel, p.m_vAccel, n);
  } else {
    EvalTrack(p.m_trkPos, t, p.Repeats(CEffectParam::LOOP_POS), &p.m_vPos0);
  }
  // Movement is kept unmirrored in m_vPos0 and only the copy is flipped, so the sign does not
  // alternate from step to step.
  p.m_vPos = MirrorX(p.m_vPos0, bMirrored);
  qvk::CNVec3 w;
  // Type 35 is tested by its second output point plus its offset instead of its own position; the
  // type check is what makes the cast valid.
  if (p.m_nType == 35) {
    const auto& poly = static_cast<const CEffectParam_Poly&>(p);
    w = Add(poly.m_avPointOut[1], poly.m_vPolyOffset);
  } else {
    w = GetEffectPos(obj, p, p.m_vPos);
  }
  if (w.y < 0.0f) TouchGround(obj, p, w, n);
  PassTarget(obj, p, w, n);
  StepRotation(p, n, bMirrored);
  if (p.m_trkScale.empty()) {
    Integrate(&p.m_vScale, &p.m_vScaleVel, p.m_vScaleAccel, n);
  } else {
    EvalTrack(p.m_trkScale, t, p.Repeats(CEffectParam::LOOP_SCALE), &p.m_vScale);
  }
  // The step hook comes last and sees the finished values. It also runs when the element ended
  // during this very step, since the finished test is made only on entry.
  if (obj.m_pSystem != nullptr && obj.m_pSystem->m_fnElemStep != nullptr)
    obj.m_pSystem->m_fnElemStep(pObj, fStep);
}
