/*
 * Starts and steps the elements of each class, working on the parameter block the object refers
 * to. A start runs the common start first and then prepares class values from its result; a step
 * runs the common step and then advances the class's own values. Where a value has a key track,
 * the track's result replaces the motion by velocity. Mirroring is mostly applied to separate
 * output values, so the accumulated ones keep their unmirrored sign from step to step.
 */
#include "EffectClassCallbacks.h"

#include "CEffectObj.h"
#include "CEffectParam_Circle.h"
#include "CEffectParam_ParticleSG.h"
#include "CEffectParam_Poly.h"
#include "CEffectParam_SprAnim.h"
#include "CEffectParam_Sprite.h"
#include "CEffectParam_System.h"
#include "EffectElementCommon.h"
#include "EffectElementPos.h"
#include "EffectMath.h"
#include "EffectSystemElement.h"
#include "EffectTrack.h"

#include <cmath>

namespace {

constexpr uint32_t kFaceTarget = 0x200;
constexpr uint32_t kRadiusRepeat = 0x100000, kWidthRepeat = 0x200000, kHeightRepeat = 0x400000;
constexpr uint32_t kCircleDRepeat = 0x10000000, kCircleERepeat = 0x20000000;
// These bits overlap the circle's, so a flag word has meaning only together with its class.
// Shifting kPointRepeat0 by point index 0 to 3 gives 0x100000 to 0x800000, just below kPolyRepeat.
constexpr uint32_t kPointRepeat0 = 0x100000, kPolyRepeat = 0x1000000;

template <class P>
P* ParamOf(CEffectObj* pObj) {
  return EffectParamCast<P>(pObj->m_refParam.Get());
}

// The class check comes before the common start, so parameters of another class fail untouched.
// After a true result callers dereference ParamOf without testing it again.
template <class P>
bool InitCommonOf(CEffectObj* pObj) {
  if (ParamOf<P>(pObj) == nullptr) return false;
  return InitElementCommon(pObj);
}

// value, velocity and acceleration n times, or the track at t.
void StepValue(float* pValue, float* pVel, float fAcc, const std::vector<t_EffectKeyF>& track, int32_t t,
               bool bRepeat, int32_t n) {
  // Once the track supplies the value, neither the value nor its velocity is advanced.
  if (EvalTrack(track, t, bRepeat, pValue)) return;
  // The value moves by the old velocity before the velocity changes, one frame at a time, so a
  // step of n matches n steps of one. Value 10, velocity 2, acceleration 1 and n = 3 go 12, 15, 19
  // and leave velocity 5.
  for (int32_t k = 0; k < n; ++k) {
    *pValue += *pVel;
    *pVel += fAcc;
  }
}

void FlipMirroredImage(CEffectParam& p) {
  p.m_dwImageFlags ^= 0x1;
  // Bits 0x4 and 0x8 swap places; the else keeps the second test from undoing the first. Flags 0x5
  // become 0x4 after the toggle and end as 0x8.
  if ((p.m_dwImageFlags & 0x4) != 0) {
    p.m_dwImageFlags = (p.m_dwImageFlags & ~0xCu) | 0x8;
  } else if ((p.m_dwImageFlags & 0x8) != 0) {
    p.m_dwImageFlags = (p.m_dwImageFlags & ~0xCu) | 0x4;
  }
}

// The radius is only ever raised towards the distance between the two positions: at once in mode
// 1, otherwise by a velocity spread over the life.
void FollowTarget(const CEffectObj& obj, CEffectParam_Circle& p) {
  if (obj.m_refPos && obj.m_refPos2) {
    const qvk::CNVec3 a = obj.m_refPos->GetPos(), b = obj.m_refPos2->GetPos();
    const qvk::CNVec3 d(b.x - a.x, b.y - a.y, b.z - a.z);
    const float fDist = d.IsZero() ? 0.0f : d.Length();
    if (fDist > p.m_fRadius) {
      if (p.m_nFollowMode == 1) {
        p.m_fRadius = fDist;
        p.m_fRadiusVel = 0.0f;
      } else if (p.m_nLife != 0) {  // without an age limit the speed stays
        // Radius 100, distance 400 and life 30 give a velocity of 10 per frame.
        p.m_fRadiusVel = (fDist - p.m_fRadius) / static_cast<float>(p.m_nLife);
      }
    }
  }
  // Done even without a target. A remaining track would override the velocity in StepValue, and an
  // acceleration would carry the radius past the distance.
  p.m_fRadiusAcc = 0.0f;
  p.m_trkRadius.clear();
}

// Offsets and vertices of the jittered curve from the points as drawn.
void BuildCurve(CEffectObj& obj, CEffectParam_Poly& p, int32_t n) {
  const size_t w = p.m_vecSegWork.size();
  // Discards the draws that the step's earlier frames would have used, so one long step leaves the
  // generator where single-frame steps would. With n = 3 and 8 offsets, 16 draws are dropped and
  // the next 8 kept.
  for (int64_t k = 0; k < int64_t{n - 1} * static_cast<int64_t>(w); ++k) EffectRand100(obj);
  // A draw of 0 gives -25 and a draw of 50 gives 0.
  for (float& f : p.m_vecSegWork) f = static_cast<float>(EffectRand100(obj)) * 0.01f * 50.0f - 25.0f;
  if (w != 0) p.m_vecSegWork[w - 1] = p.m_vecSegWork[0] = 0.0f;
  if (p.m_vecSegVerts.empty()) return;
  const qvk::CNVec3 p0 = p.m_avPointOut[0], p1 = p.m_avPointOut[3];
  // Points 0 and 3 are the curve's ends; points 1 and 2 serve only to give the tangents there.
  const qvk::CNVec3 t0 = EffectVecSub(p.m_avPointOut[1], p0), t1 = EffectVecSub(p1, p.m_avPointOut[2]);
  p.m_vecSegVerts[0] = EffectHermite(p0, t0, p1, t1, 0.0f);
  const int32_t s = p.m_nSegments;
  for (int32_t i = 1; i <= s && static_cast<size_t>(i) < p.m_vecSegVerts.size(); ++i) {
    const qvk::CNVec3 v = EffectHermite(p0, t0, p1, t1, static_cast<float>(i) / static_cast<float>(s));
    // The previous vertex already carries its jitter, so the vertices must be built in ascending
    // order.
    const qvk::CNVec3& prev = p.m_vecSegVerts[static_cast<size_t>(i) - 1];
    qvk::CNVec3 d(v.x - prev.x, v.y - prev.y, 0.0f);
    // Coinciding points leave d at zero, which avoids normalizing a zero vector and simply drops
    // the offset.
    if (!d.IsZero()) d.Normalize();
    const float off = static_cast<size_t>(i) - 1 < w ? p.m_vecSegWork[static_cast<size_t>(i) - 1] : 0.0f;
    // The shift is at right angles to d in the xy plane: for d = (1, 0) and off = 10 the vertex
    // moves by 10 in y.
    p.m_vecSegVerts[static_cast<size_t>(i)] = {v.x - d.y * off, v.y + d.x * off, v.z};
  }
}

// Takes red, green, blue, alpha and packs alpha into the top byte: {255, 128, 0, 255} becomes
// 0xFFFF8000. The mask keeps just the low byte, so components belong in 0 to 255.
uint32_t PackColour(const float (&v)[4]) {
  const auto b = [](float f) { return static_cast<uint32_t>(EffectTruncInt(f)) & 0xFFu; };
  return b(v[3]) << 24 | b(v[0]) << 16 | b(v[1]) << 8 | b(v[2]);
}

}  // namespace

bool InitSprite(CEffectObj* pObj) {
  if (!InitCommonOf<CEffectParam_Sprite>(pObj)) return false;
  CEffectParam& p = *pObj->m_refParam;
  // The flip toggles flags, so it belongs in the start; repeating it would undo it.
  if (IsEffectMirrored(*pObj) && (p.m_dwFlags & kFaceTarget) == 0) FlipMirroredImage(p);
  return true;
}

void UpdateSprite(CEffectObj* pObj, float fStep) {
  auto* p = ParamOf<CEffectParam_Sprite>(pObj);
  if (p == nullptr) return;
  UpdateElementCommon(pObj, fStep);
  p->m_afSize[0] += fStep * p->m_afSizeVel[0];
  p->m_afSize[1] += fStep * p->m_afSizeVel[1];
  if ((p->m_dwFlags & kFaceTarget) != 0) {
    p->m_fAngle = p->m_fAngle0;
    return;
  }
  // m_fAngle0 accumulates unmirrored and m_fAngle is derived from it afresh, so the sign cannot
  // alternate between steps.
  if (p->m_fAngleVel != 0.0f) p->m_fAngle0 = WrapAngle(p->m_fAngle0 + fStep * p->m_fAngleVel);
  p->m_fAngle = IsEffectMirrored(*pObj) ? -p->m_fAngle0 : p->m_fAngle0;
}

bool InitCircle(CEffectObj* pObj) {
  if (!InitCommonOf<CEffectParam_Circle>(pObj)) return false;
  CEffectParam_Circle& p = *ParamOf<CEffectParam_Circle>(pObj);
  if (p.m_nType == 22) {
    const float r = p.m_fRadius;
    // Picks a point in the disc: x first, then z within the half chord at that x. Radius 5 and x =
    // 3 give h = 4.
    const float x = RandRange(*pObj, -r, r);
    const float q = r * r - x * x;
    const float h = q == 0.0f ? 0.0f : std::sqrt(std::fabs(q));
    p.m_vCircleOffset = {x, 0.0f, RandRange(*pObj, -h, h)};
  }
  // Must precede the snapshot below, so that the first trail entry has the adjusted radius.
  if (p.m_nFollowMode == 1 || p.m_nFollowMode == 2) FollowTarget(*pObj, p);
  if (p.m_nTrailSize > 0) {
    p.m_vecTrail.resize(static_cast<size_t>(p.m_nTrailSize));
    p.m_nTrailFrame = 0;
    p.Snapshot(&p.m_vecTrail[0]);
  }
  return true;
}

void UpdateCircle(CEffectObj* pObj, float fStep) {
  auto* pParam = ParamOf<CEffectParam_Circle>(pObj);
  if (pParam == nullptr) return;
  CEffectParam_Circle& p = *pParam;
  const int32_t a = EffectStepAge(*pObj, 0.0f);
  UpdateElementCommon(pObj, fStep);
  const int32_t n = EffectWholeFrames(fStep);
  // a is the age before the step and t the age after it; tracks are read at t, while the trail is
  // numbered from a.
  const int32_t t = a + n;
  StepValue(&p.m_fRadius, &p.m_fRadiusVel, p.m_fRadiusAcc, p.m_trkRadius, t, p.Repeats(kRadiusRepeat), n);
  StepValue(&p.m_fHeight, &p.m_fHeightVel, p.m_fHeightAcc, p.m_trkHeight, t, p.Repeats(kHeightRepeat), n);
  StepValue(&p.m_fWidth, &p.m_fWidthVel, p.m_fWidthAcc, p.m_trkWidth, t, p.Repeats(kWidthRepeat), n);
  p.m_fSpin0 += static_cast<float>(n) * p.m_fSpinSpeed;
  p.m_fSpin = IsEffectMirrored(*pObj) ? -p.m_fSpin0 : p.m_fSpin0;
  if (p.m_nTrailSize > 0 && static_cast<int32_t>(p.m_vecTrail.size()) == p.m_nTrailSize) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t k = a + i;
      p.m_nTrailFrame = k;
      // The trail is a ring: size 4, a = 6 and n = 3 fill slots 2, 3 and 0. A negative k would
      // give a negative remainder, hence the test.
      if (k >= 0) p.Snapshot(&p.m_vecTrail[static_cast<size_t>(k % p.m_nTrailSize)]);
    }
  }
  if (p.m_nType != 33) return;
  StepValue(&p.m_fCircleD, &p.m_fCircleDVel, p.m_fCircleDAcc, p.m_trkCircleD, t, p.Repeats(kCircleDRepeat),
            n);
  EvalTrack(p.m_trkCircleE, t, p.Repeats(kCircleERepeat), &p.m_fCircleE);
}

bool InitPoly(CEffectObj* pObj) {
  if (!InitCommonOf<CEffectParam_Poly>(pObj)) return false;
  CEffectParam_Poly& p = *ParamOf<CEffectParam_Poly>(pObj);
  // Resolved once at the start; UpdatePoly leaves it alone.
  p.m_vPolyOffset = GetEffectPos(*pObj, p, p.m_vPos);
  p.m_vPolyOffset.y = 0.0f;
  return true;
}

void UpdatePoly(CEffectObj* pObj, float fStep) {
  auto* pParam = ParamOf<CEffectParam_Poly>(pObj);
  if (pParam == nullptr) return;
  CEffectParam_Poly& p = *pParam;
  const int32_t t = EffectStepAge(*pObj, fStep);
  UpdateElementCommon(pObj, fStep);
  const int32_t n = EffectWholeFrames(fStep);
  // Runs before the loop below rewrites m_avPointOut, so the curve follows the points left by the
  // previous step.
  if (p.m_nType == 24) BuildCurve(*pObj, p, n);
  const bool bMirrored = IsEffectMirrored(*pObj);
  for (int i = 0; i < 4; ++i) {
    if (!EvalTrack(p.m_atrkPoint[i], t, p.Repeats(kPointRepeat0 << i), &p.m_avPoint[i])) {
      p.m_avPoint[i] +=
          qvk::CNVec3(fStep * p.m_avPointVel[i].x, fStep * p.m_avPointVel[i].y, fStep * p.m_avPointVel[i].z);
    }
    p.m_avPointOut[i] = p.m_avPoint[i];
    if (bMirrored) p.m_avPointOut[i].z = -p.m_avPointOut[i].z;
  }
  if (!EvalTrack(p.m_trkPoly, t, p.Repeats(kPolyRepeat), &p.m_fPolyValue))
    p.m_fPolyValue += fStep * p.m_fPolyValueVel;
}

bool InitParticleSG(CEffectObj* pObj) {
  if (!InitCommonOf<CEffectParam_ParticleSG>(pObj)) return false;
  CEffectParam_ParticleSG& p = *ParamOf<CEffectParam_ParticleSG>(pObj);
  // Neutral values that stand until a track supplies others: no size and the full unit rectangle.
  p.m_afSGSize[0] = p.m_afSGSize[1] = 0.0f;
  p.m_afSGRect[0] = p.m_afSGRect[1] = 0.0f;
  p.m_afSGRect[2] = p.m_afSGRect[3] = 1.0f;
  return true;
}

void UpdateParticleSG(CEffectObj* pObj, float fStep) {
  auto* pParam = ParamOf<CEffectParam_ParticleSG>(pObj);
  if (pParam == nullptr) return;
  CEffectParam_ParticleSG& p = *pParam;
  const int32_t t = EffectStepAge(*pObj, fStep);
  UpdateElementCommon(pObj, fStep);
  // Placed after the common step so that a keyed position or rotation has the last word.
  EvalTrack(p.m_trkSGV3, t, false, &p.m_vPos);
  EvalTrack(p.m_trkSGF0, t, false, &p.m_vRot.z);
  EvalTrackVector(p.m_trkSGV2, t, false, 2, p.m_afSGSize);
  EvalTrackVector(p.m_trkSGV4a, t, false, 4, p.m_afSGRect);
  float fValue = 0.0f;
  if (EvalTrack(p.m_trkSGF1, t, false, &fValue)) p.m_nSGValue = EffectTruncInt(fValue);
  float rgba[4];
  // rgba is uninitialised until the track fills it, so the colour is packed only on success.
  if (EvalTrackVector(p.m_trkSGV4b, t, false, 4, rgba)) p.m_dwColor0 = PackColour(rgba);
}

bool InitSystem(CEffectObj* pObj) {
  return InitCommonOf<CEffectParam_System>(pObj);
}

void UpdateSystem(CEffectObj* pObj, float fStep) {
  auto* pParam = ParamOf<CEffectParam_System>(pObj);
  if (pParam == nullptr) return;
  const int32_t n = EffectWholeFrames(fStep);
  // Turns the age at the step's end back into the age at its start, which is passed on with the
  // frame count.
  const int32_t a = EffectStepAge(*pObj, fStep) - n;
  UpdateElementCommon(pObj, fStep);
  if (pObj->m_bVisible != 0) StepSystemElement(*pObj, *pParam, a, n);
}

bool InitSprAnim(CEffectObj* pObj) {
  return InitCommonOf<CEffectParam_SprAnim>(pObj);
}

void UpdateSprAnim(CEffectObj* pObj, float fStep) {
  if (ParamOf<CEffectParam_SprAnim>(pObj) != nullptr) UpdateElementCommon(pObj, fStep);
}
