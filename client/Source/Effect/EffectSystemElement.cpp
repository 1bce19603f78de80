/*
 * Carries out the step of elements that draw on the system rather than show themselves: camera
 * requests, afterimage records and system requests. StepSystemElement picks the work by parameter
 * type. For the camera, EvalCameraKeys finds the key, GetEffectPosByMode turns its anchor into a
 * position, and MayPost decides whether the result reaches the effect system. Camera and system
 * requests need the object's system and are skipped without it.
 */
#include "EffectSystemElement.h"

#include "CEffectObj.h"
#include "CEffectParam_System.h"
#include "CEffectPosParam.h"
#include "CEffectSystem.h"
#include "EffectElementPos.h"
#include "EffectTrack.h"

namespace {

constexpr uint32_t kAnchorMask = 0xF;
constexpr uint32_t kPostAlways = 0x10;
constexpr uint32_t kBaseFromSecond = 0x100;
constexpr int32_t kLowestHeldPriority = 0, kHighestHeldPriority = 5;
constexpr float kScreenCentreX = 800.0f;

qvk::CNVec3 Lerp(const qvk::CNVec3& p0, const qvk::CNVec3& p1, int64_t nFrames, int64_t nElapsed) {
  return {EffectLerp(p0.x, p1.x, nFrames, nElapsed), EffectLerp(p0.y, p1.y, nFrames, nElapsed),
          EffectLerp(p0.z, p1.z, nFrames, nElapsed)};
}

// A request of priority 0 to 5 is posted only by an element started with
// camera control or by a key that says so.
bool MayPost(const CEffectObj& obj, const CEffectParam_System& p, const t_EffectKeyCamera& key) {
  return p.m_nReqPriority < kLowestHeldPriority || p.m_nReqPriority > kHighestHeldPriority ||
         obj.m_bCameraCtrl != 0 || (key.m_dwCamFlags & kPostAlways) != 0;
}

void RecordRing(CEffectObj& obj, CEffectParam_System& p, int32_t a, int32_t n) {
  if (p.m_pCharaCopy == nullptr) return;
  const CEffectPosParamRef& base = (p.m_dwFlags & kBaseFromSecond) != 0 ? obj.m_refPos2 : obj.m_refPos;
  // Refreshed even when the ring has no room, and zero without a position source. One base serves
  // all frames of the step.
  p.m_vBasePos = base ? base->GetPos() : qvk::CNVec3();
  if (p.m_nRingSize == 0) return;
  // Records one entry per whole frame, so a long step leaves no gaps: age 10 with 3 frames records
  // 10, 11 and 12. With n at 0 nothing is recorded.
  for (int32_t i = 0; i < n; ++i) {
    p.m_nRingFrame = a + i;
    if (t_EffectAfterimageRecord* pRecord = p.RingRecord(a + i)) p.RecordValues(pRecord);
  }
}

}  // namespace

bool GetEffectPosByMode(const CEffectObj& obj, const CEffectParam_System& p, const t_EffectKeyCamera& key,
                        qvk::CNVec3* pOut) {
  const qvk::CNVec3& b = key.m_vCamOffset;
  const float d = key.m_fCamDist;
  // Modes 1 to 3 take only x from their source; y is the key's offset, z is the distance alone and
  // the offset's z is unused. Modes 4 to 6 need no source and add the offset's z to the distance.
  switch (key.m_dwCamFlags & kAnchorMask) {
    case 1: {
      const qvk::CNVec3 e = GetEffectPos(obj, p, p.m_vPos);
      *pOut = {e.x + b.x, b.y, d};
      return true;
    }
    case 2:
    case 3: {
      const CEffectPosParamRef& src = (key.m_dwCamFlags & kAnchorMask) == 2 ? obj.m_refPos : obj.m_refPos2;
      if (!src) return false;
      *pOut = {src->GetPos().x + b.x, b.y, d};
      return true;
    }
    case 4:
    case 6:
      *pOut = {b.x, b.y, b.z + d};
      return true;
    case 5:
      *pOut = {kScreenCentreX + b.x, b.y, b.z + d};
      return true;
    default:
      return false;
  }
}

bool EvalCameraKeys(const CEffectObj& obj, const CEffectParam_System& p, int32_t a, t_EffectCameraReq* pReq) {
  const int32_t i = FindKeyAtFrame(p.m_trkCam, a);
  if (i < 0) return false;
  const t_EffectKeyCamera& k0 = p.m_trkCam[static_cast<size_t>(i)];
  const bool bLerp = k0.m_bLerp != 0 && static_cast<size_t>(i) + 1 < p.m_trkCam.size();
  if (bLerp) {
    const t_EffectKeyCamera& k1 = p.m_trkCam[static_cast<size_t>(i) + 1];
    qvk::CNVec3 p0, p1;
    // Each key is resolved with its own anchor, so the camera can glide from one anchor to
    // another; if either names no position there is no request. With x 0 at frame 10 and 100 at
    // frame 30, age 15 gives 100 / 20 * 5 = 25.
    if (!GetEffectPosByMode(obj, p, k0, &p0) || !GetEffectPosByMode(obj, p, k1, &p1)) return false;
    const int64_t nFrames = int64_t{k1.m_nFrame} - k0.m_nFrame, nElapsed = int64_t{a} - k0.m_nFrame;
    pReq->m_v0 = Lerp(p0, p1, nFrames, nElapsed);
    pReq->m_v1 = Lerp(k0.m_vCamAngle, k1.m_vCamAngle, nFrames, nElapsed);
  } else {
    if (!GetEffectPosByMode(obj, p, k0, &pReq->m_v0)) return false;
    pReq->m_v1 = k0.m_vCamAngle;
  }
  // Tested after the vectors are written, so the request's contents count only when the result is
  // true. Flags come from the earlier key and are not blended.
  if (!MayPost(obj, p, k0)) return false;
  pReq->m_dwFlags = k0.m_dwCamFlags;
  return true;
}

void StepSystemElement(CEffectObj& obj, CEffectParam_System& p, int32_t a, int32_t n) {
  switch (p.m_nType) {
    case 23: {
      t_EffectCameraReq req;
      if (obj.m_pSystem != nullptr && EvalCameraKeys(obj, p, a, &req))
        obj.m_pSystem->SetCameraReq(p.m_nReqPriority, req);
      break;
    }
    case 25:
    case 26:
      RecordRing(obj, p, a, n);
      break;
    case 27:
      if (obj.m_pSystem != nullptr) {
        const uint32_t words[4] = {p.m_dwColor0, p.m_dwColor1, p.m_dwColor2, p.m_dwColor3};
        obj.m_pSystem->SetSystemReq(p.m_nReqPriority, words);
      }
      break;
    default:
      break;
  }
}
