/*
 * Runs the elements that give off particles. InitParticle resets the counters and may aim the
 * area's velocities; it has to come before the first UpdateParticle. Each update moves the area,
 * then calls Emit until the next emission lies after the element's age or a limit is met. Emit
 * creates the particle, picks its point in the area, gives it its position sources and hands it to
 * the effect system. The emitter keeps a reference to each particle in m_lstParticles, which
 * serves as the count of live ones and decides when the emitter itself may finish.
 */
#include "EffectParticleEmitter.h"

#include "CEffectCtrlObj.h"
#include "CEffectFactory.h"
#include "CEffectObj.h"
#include "CEffectParam_Particle.h"
#include "CEffectParam_Sprite.h"
#include "CEffectPosParamFixed.h"
#include "CEffectSrcParam.h"
#include "CEffectSystem.h"
#include "EffectElementCommon.h"
#include "EffectElementPos.h"
#include "EffectMath.h"
#include "EffectTrack.h"

#include <cmath>

// Far above any real emitter: a file's limit of billions at an interval of 0
// would otherwise ask for all of them in one step.
constexpr size_t kMaxLiveParticles = 4096;

namespace {

constexpr uint32_t kBaseIsTarget = 0x100;
constexpr uint32_t kKeepAspect = 0x800000, kRandomSize = 0x1000000, kCentreOnGround = 0x2000000;
constexpr uint32_t kAimArea = 0x4000000, kStopPastTarget = 0x8000000, kFixedSources = 0x10000000;
// Values of one field, not separate bits: kDiverge contains the bits of both others, so compare
// them with DirMode's result and never test them with a mask.
constexpr uint32_t kRadial = 0x10, kConverge = 0x20, kDiverge = 0x30;
constexpr float kPi = 3.14159265358979f;

using V3 = qvk::CNVec3;

V3 Add(const V3& a, const V3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 Vec(const float (&v)[4]) {
  return {v[0], v[1], v[2]};
}

int32_t Shape(const CEffectParam_Particle& p) {
  return static_cast<int32_t>(p.m_dwEmitFlags & 0xF);
}
uint32_t DirMode(const CEffectParam_Particle& p) {
  return p.m_dwEmitFlags & 0xFF0;
}

// The centre of the area by its shape (A itself outside 1 and 2).
V3 Centre(const CEffectParam_Particle& p) {
  const float(&a)[4] = p.m_avArea[0];
  const float(&b)[4] = p.m_avArea[1];
  switch (Shape(p)) {
    case 1:
      return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, a[2]};
    case 2:
      return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    default:
      return Vec(a);
  }
}

V3 Normalised(V3 d) {
  // A zero vector stays zero, so a particle born exactly at the centre has no direction.
  if (!d.IsZero()) d.Normalize();
  return d;
}

// Mirroring takes pi minus the angle, which negates the cosine and keeps the sine: an angle of 0,
// to the right, becomes pi, to the left.
float Angle(CEffectObj& obj, const CEffectParam_Particle& p) {
  const bool bMirrored = (p.m_dwFlags & kEffectMirrored) != 0;
  const float lo = bMirrored ? kPi - p.m_afEmitAngle[0] : p.m_afEmitAngle[0];
  const float hi = bMirrored ? kPi - p.m_afEmitAngle[1] : p.m_afEmitAngle[1];
  return RandRange(obj, lo, hi);
}

// A random point of the area (shapes outside 1 to 6: the centre).
V3 SpawnPoint(CEffectObj& obj, const CEffectParam_Particle& p, const V3& c) {
  const float(&a)[4] = p.m_avArea[0];
  const float(&b)[4] = p.m_avArea[1];
  const float r = a[3];
  switch (Shape(p)) {
    case 1: {
      const float x = RandRange(obj, a[0], b[0]);
      return {x, RandRange(obj, a[1], b[1]), a[2]};
    }
    case 2: {
      const float x = RandRange(obj, a[0], b[0]);
      const float y = RandRange(obj, a[1], b[1]);
      return {x, y, RandRange(obj, a[2], b[2])};
    }
    case 3: {
      const float x = RandRange(obj, -r, r);
      // With r = 5 and x = 3, q is 4, and y and z are each drawn from -4 to 4. Rounding can push
      // the difference just below zero at the rim, where the root would be not-a-number.
      const float q2 = r * r - x * x;
      const float q = q2 <= 0.0f ? 0.0f : std::sqrt(q2);
      const float y = RandRange(obj, -q, q);
      return Add({x, y, RandRange(obj, -q, q)}, c);
    }
    case 4: {
      const float t = Angle(obj, p);
      // The draw is a percentage of the radius: 50 puts the point halfway out.
      const float d = static_cast<float>(EffectRand100(obj)) * 0.01f * r;
      return Add({d * std::cos(t), d * std::sin(t), 0.0f}, c);
    }
    case 5: {
      // A point on the surface of a sphere from two percentages: for the latitude 0 is the lower
      // pole and 50 the equator, for the longitude 25 is a quarter turn.
      const float lat = static_cast<float>(EffectRand100(obj)) * 0.01f * kPi - kPi / 2;
      const float lon = static_cast<float>(EffectRand100(obj)) * 0.01f * 2.0f * kPi;
      const float h = r * std::cos(lat);
      return Add({h * std::cos(lon), r * std::sin(lat), -h * std::sin(lon)}, c);
    }
    case 6: {
      const float t = Angle(obj, p);
      return Add({std::cos(t) * r, std::sin(t) * r, 0.0f}, c);
    }
    default:
      return c;
  }
}

// A fixed source at the position, its kind and second vector the source's direction.
CEffectPosParamRef FixedLike(const CEffectPosParam& src, const V3& at) {
  const float d = static_cast<float>(src.GetDir());
  return CEffectPosParamRef(new CEffectPosParamFixed(at, {d, d, d}, src.GetDir()));
}

// Sets where the particle starts and what it heads for. Converging particles start at the offset
// and aim at the emitter; diverging ones aim away from it. In other modes the emitter's own
// sources are copied and shifted, or frozen as fixed points under kFixedSources.
void PlaceParticle(const CEffectObj& obj, const CEffectParam_Particle& p, CEffectObj& part, const V3& at,
                   const V3& c) {
  const V3 e = GetEffectPos(obj, p, {});
  const uint32_t mode = DirMode(p);
  if (mode == kConverge || mode == kDiverge) {
    part.m_refPos = CEffectPosParamRef(new CEffectPosParamFixed(Add(e, at), {}, 6));
  } else if (obj.m_refPos) {
    if ((p.m_dwEmitFlags & kFixedSources) != 0) {
      part.m_refPos = FixedLike(*obj.m_refPos, Add(obj.m_refPos->GetPos(), at));
    } else {
      // A copy of its own: SetPos on the shared source would move the emitter along with the
      // particle.
      part.m_refPos = obj.m_refPos->Clone();
      part.m_refPos->SetPos(Add(e, at));
    }
  }
  if (mode == kConverge) {
    part.m_refPos2 = CEffectPosParamRef(new CEffectPosParamFixed(e, {}, 6));
  } else if (mode == kDiverge) {
    const V3 d = Normalised(EffectVecSub(at, c));
    // The target lies 400 units from the emitter along the particle's direction: with the emitter
    // at x = 10 and d = (1, 0, 0) it is at x = 410.
    part.m_refPos2 = CEffectPosParamRef(
        new CEffectPosParamFixed({e.x + 400.0f * d.x, e.y + 400.0f * d.y, e.z + 400.0f * d.z}, {}, 6));
  } else if (obj.m_refPos2) {
    if ((p.m_dwEmitFlags & kFixedSources) != 0) {
      part.m_refPos2 = FixedLike(*obj.m_refPos2, Add(obj.m_refPos2->GetPos(), at));
    } else {
      part.m_refPos2 = obj.m_refPos2->Clone();
      if ((p.m_dwFlags & 0x400) != 0) {
        const V3 q = part.m_refPos2->GetPos();
        part.m_refPos2->SetPos({at.x + 800.0f, q.y + at.y, q.z + at.z});
      }
    }
  }
}

void ShapeTemplateParticle(CEffectObj& obj, const CEffectParam_Particle& p, CEffectParam_Sprite& s,
                           const V3& at, const V3& c) {
  const uint32_t mode = DirMode(p);
  if (mode == kRadial) {
    const V3 d = Normalised(EffectVecSub(at, c));
    // Only the template's speed is kept, not its direction: a velocity of (3, 4, 0) has length 5,
    // so a particle straight along y gets (0, 5, 0).
    const float speed = p.m_pTemplate ? p.m_pTemplate->m_vVel.Length() : 0.0f;
    s.m_vVel = {d.x * speed, d.y * speed, d.z * speed};
  } else if (mode == kConverge || mode == kDiverge) {
    s.m_dwFlags |= 0x20 | 0x200;
  }
  if ((p.m_dwEmitFlags & kRandomSize) == 0) return;
  if ((p.m_dwEmitFlags & kKeepAspect) != 0) {
    if (s.m_afSize[0] > 1.0f && p.m_afSizeMax[0] != 0.0f) {
      s.m_afSize[0] = RandRange(obj, 1.0f, p.m_afSizeMax[0]);
      // The height follows the drawn width: with a maximum of 40 by 20, a width of 10 gives 10 /
      // 40 * 20 = 5. The zero test above protects this division.
      s.m_afSize[1] = s.m_afSize[0] / p.m_afSizeMax[0] * p.m_afSizeMax[1];
    }
    return;
  }
  if (s.m_afSize[0] > 1.0f) s.m_afSize[0] = RandRange(obj, 1.0f, p.m_afSizeMax[0]);
  if (s.m_afSize[1] > 1.0f) s.m_afSize[1] = RandRange(obj, 1.0f, p.m_afSizeMax[1]);
}

// A particle is a complete effect when m_nPartEffectId is set, else one element built from the
// template. Without a system, a factory or a created object nothing is added, though the caller
// still counts the emission.
void Emit(CEffectObj& obj, CEffectParam_Particle& p, int32_t n) {
  CEffectFactory* pFactory = obj.m_pSystem != nullptr ? obj.m_pSystem->GetFactory() : nullptr;
  if (pFactory == nullptr) return;
  CEffectObjRef part;
  if (p.m_nPartEffectId != 0) {
    part = CEffectObjRef(pFactory->Create(static_cast<uint32_t>(p.m_nPartEffectId)));
    if (part) part->m_uEffectId = static_cast<uint32_t>(p.m_nPartEffectId);
  } else if (p.m_pTemplate) {
    part = pFactory->CreateElement(p.m_pTemplate.Get());
    if (part) {
      part->m_refParam->Setup(*p.m_pTemplate);
      part->m_uEffectId = obj.m_uEffectId;
      part->m_bVisible = obj.m_bVisible;
    }
  }
  if (!part) return;
  part->SetCtrl(obj.m_refCtrl);
  part->m_bCameraCtrl = obj.m_bCameraCtrl;
  part->m_vScale = obj.m_vScale;
  part->m_bAlwaysDraw = obj.m_bAlwaysDraw;
  part->m_bCatchUp = 1;
  // Adds the emitter's own backlog: one that has 3 frames to catch up and steps by 2 gives its
  // particle 5.
  part->m_nCatchUpFrames = obj.m_bCatchUp != 0 ? n + obj.m_nCatchUpFrames : n;
  const V3 c = Centre(p);
  V3 at = SpawnPoint(obj, p, c);
  at = {at.x * obj.m_vScale.x, at.y * obj.m_vScale.y, at.z * obj.m_vScale.z};
  PlaceParticle(obj, p, *part, at, c);
  if (p.m_nPartEffectId == 0)
    if (auto* pSprite = EffectParamCast<CEffectParam_Sprite>(part->m_refParam.Get()))
      ShapeTemplateParticle(obj, p, *pSprite, at, c);
  p.m_lstParticles.push_back(part);
  obj.m_pSystem->AddEffect(part);
}

void StepArea(CEffectParam_Particle& p, int32_t t, int32_t n) {
  for (int k = 0; k < 2; ++k) {
    // A track sets the value outright. Without one it is stepped n times, value before velocity:
    // value 0, velocity 2 and acceleration 1 give 2, then 5.
    if (!EvalTrackVector(p.m_atrkArea[k], t, false, 4, p.m_avAreaVal[k])) {
      for (int32_t s = 0; s < n; ++s)
        for (int i = 0; i < 4; ++i) {
          p.m_avAreaVal[k][i] += p.m_avAreaVel[k][i];
          p.m_avAreaVel[k][i] += p.m_avAreaAccel[k][i];
        }
    }
    // The mirrored x goes into a separate copy. Negating m_avAreaVal itself would flip the side
    // again on the next step.
    for (int i = 0; i < 4; ++i) p.m_avArea[k][i] = p.m_avAreaVal[k][i];
    if ((p.m_dwFlags & kEffectMirrored) != 0) p.m_avArea[k][0] = -p.m_avArea[k][0];
  }
}

// Compares x only, and a missing source counts as 0.
bool PastTarget(const CEffectObj& obj, const CEffectParam_Particle& p, const V3& c) {
  const float fFirst = obj.m_refPos ? obj.m_refPos->GetPos().x : 0.0f;
  float fTarget = obj.m_refPos2 ? obj.m_refPos2->GetPos().x : 0.0f;
  if ((p.m_dwFlags & kEffectMirrored) != 0) fTarget = -fTarget;
  return fFirst + c.x > fTarget;
}

}  // namespace

bool InitParticle(CEffectObj* pObj) {
  auto* pParam = EffectParamCast<CEffectParam_Particle>(pObj->m_refParam.Get());
  if (pParam == nullptr) return false;
  InitElementCommon(pObj);
  CEffectParam_Particle& p = *pParam;
  p.m_lstParticles.clear();
  p.m_nEmitted = 0;
  p.m_nNextEmit = 0;
  if ((p.m_dwEmitFlags & kAimArea) == 0) return true;
  V3 t = pObj->m_refPos2 ? pObj->m_refPos2->GetPos() : V3();
  const CEffectPosParamRef& base = (p.m_dwFlags & kBaseIsTarget) != 0 ? pObj->m_refPos2 : pObj->m_refPos;
  const V3 o = Add(base ? base->GetPos() : V3(), Shape(p) >= 1 && Shape(p) <= 4 ? Centre(p) : V3());
  if ((p.m_dwFlags & kEffectMirrored) != 0) t.x = -t.x;
  const V3 d = Normalised(EffectVecSub(t, o));
  for (float(&vel)[4] : p.m_avAreaVel) {
    // The length covers all four components, but only the first three are turned towards the
    // target; the fourth keeps its value. (3, 4, 0, 0) aimed along x becomes (5, 0, 0, 0).
    const float len = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2] + vel[3] * vel[3]);
    vel[0] = d.x * len, vel[1] = d.y * len, vel[2] = d.z * len;
  }
  return true;
}

void UpdateParticle(CEffectObj* pObj, float fStep) {
  auto* pParam = EffectParamCast<CEffectParam_Particle>(pObj->m_refParam.Get());
  if (pParam == nullptr) return;
  CEffectParam_Particle& p = *pParam;
  const int32_t t = EffectStepAge(*pObj, fStep);
  UpdateElementCommon(pObj, fStep);
  // Whole frames only: a step of 2.7 counts as 2, and one below 1 leaves an area without a track
  // where it is.
  const int32_t n = static_cast<int32_t>(std::trunc(fStep));
  StepArea(p, t, n);
  V3 c = Centre(p);
  if ((p.m_dwEmitFlags & kCentreOnGround) != 0) c.y = 0.0f;
  if ((p.m_dwEmitFlags & kStopPastTarget) != 0 && PastTarget(*pObj, p, c)) {
    // A limit of 0 stops the loop below at once if the element is updated again.
    p.m_nEmitMax = 0;
    p.m_nEmitted = 0;
    pObj->Finish();
    return;
  }
  // An interval of 0 or less emits the whole limit at once; without a limit
  // it would never leave the loop, so it counts as 1 there.
  const int32_t nInterval = p.m_nEmitInterval > 0 ? p.m_nEmitInterval : (p.m_nEmitMax >= 0 ? 0 : 1);
  // Makes up for skipped frames: at age 10, with the next emission at 4 and an interval of 3, it
  // emits for 4, 7 and 10 and leaves 13 for later.
  while (p.m_nNextEmit <= t) {
    if (p.m_nEmitMax >= 0 && p.m_nEmitted >= p.m_nEmitMax) break;
    if (p.m_lstParticles.size() >= kMaxLiveParticles) break;  // the rest waits for room
    Emit(*pObj, p, n);
    ++p.m_nEmitted;
    p.m_nNextEmit += nInterval;
  }
  if (p.m_lstParticles.empty()) {
    // Finishes only when the limit is used up and no particle is left. The list is cleared of
    // finished particles after this test, so the end comes one update after the last of them is
    // removed.
    if (p.m_nEmitMax > 0 && p.m_nEmitted >= p.m_nEmitMax) pObj->Finish();
    return;
  }
  p.m_lstParticles.remove_if([](const CEffectObjRef& part) { return !part || part->m_bFinished != 0; });
}
