/*
 * Runs a battle actor's request as a state machine: walking, playing, waiting, then idle again.
 * Request queues the request and starts the walk; Arrive looks up the action and fires trigger -1.
 * From then on each part that ends fires the trigger with its own index, which starts and ends
 * further parts. When no part is left, the request's wait counts down and Next resets. Step drives
 * this once a frame and applies the motion, with the ground at y 0 and the air at negative y.
 */
#include "Battle/CBattleAction.h"

#include "CBtlActDataTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kFacingLeft = 2;
constexpr uint32_t kFacingRight = 6;
// Compared with a squared distance, so it means 0.01 units.
constexpr float kArrived = 0.0001f;
constexpr float kNoLength = 0.000001f;

// Part flags.
constexpr uint32_t kPartEndsAtTime = 1u << 0;
// Ends a part of any type the first time it is tested.
constexpr uint32_t kPartEndsAtTest = 1u << 1;
// Move flags.
constexpr uint32_t kMoveSetVelX = 1u << 0;
constexpr uint32_t kMoveSetVelY = 1u << 1;
constexpr uint32_t kMoveSetAccelX = 1u << 2;
constexpr uint32_t kMoveSetAccelY = 1u << 3;
constexpr uint32_t kMoveYAtLeast = 0x10;
constexpr uint32_t kMoveYAtMost = 0x20;
constexpr uint32_t kMoveVelXForward = 0x40;
constexpr uint32_t kMoveVelXBack = 0x80;
constexpr uint32_t kMoveVelYAtLeast = 0x100;
constexpr uint32_t kMoveVelYAtMost = 0x200;
constexpr uint32_t kMoveReverse = 0x400;
// Animation, effect and data flags.
constexpr uint32_t kAnimEndsWithMotion = 1u << 0;
constexpr uint32_t kEffectEndsWhenDone = 1u << 0;
constexpr uint32_t kEffectHandOver = 1u << 1;
constexpr uint32_t kEffectEndOnHit = 1u << 3;
constexpr uint32_t kDataGravityAlways = 1u << 0;

// Cuts to whole steps: 2.7 gives 2, while 0.9 gives 0 and nothing advances that frame.
int32_t Steps(float fStep) {
  return fStep < 1.0f ? 0 : static_cast<int32_t>(fStep);
}

uint32_t Reversed(uint32_t dwDir) {
  return dwDir == kFacingRight ? kFacingLeft : kFacingRight;
}

}  // namespace

CBattleAction::~CBattleAction() {
  // The subclass has gone by now: nothing is handed over or stopped here.
  m_Parts.clear();
  m_Queue.clear();
}

bool CBattleAction::Request(const t_BtlActReq& req) {
  if (m_eMode == kPlaying || m_eMode == kWaiting) return false;
  // Reset empties the queue, so it holds just the one request pushed next.
  Reset(false);
  m_Queue.push_back(req);
  Start(m_Queue.front());
  return true;
}

void CBattleAction::Reset(bool bHandOver) {
  // The hand-over has to come first: it needs the parts, and also the hit mode and key that are
  // reset below.
  for (const std::unique_ptr<CBtlActPart>& pPart : m_Parts)
    if (pPart->nType == kBtlActPartEffect && bHandOver) HandOver(static_cast<CBtlActPartEffect&>(*pPart));
  m_Parts.clear();
  // Position, direction, speed and the floating flag survive a reset; the target is pulled onto
  // the position so no walk remains.
  m_vTarget = m_vPos;
  m_vVel = {0.0f, 0.0f};
  m_vAccel = {0.0f, 0.0f};
  m_fWalkSpeed = 0.0f;
  m_eMode = kIdle;
  m_dwId = 0;
  m_dwMotion = 0;
  m_dwWalkFlags = 0;
  m_dwDataFlags = 0;
  m_qwTarget = 0;
  m_dwKey = 0;
  m_dwReserved = 0;
  m_dwHitMode = 2;
  m_pDef = nullptr;
  m_Queue.clear();
}

void CBattleAction::SetSpeed(float fSpeed) {
  m_fSpeed = fSpeed > 0.0f ? fSpeed : 0.0f;  // negative (or not a number) counts as 0
  // A walk under way changes pace at once; speed 2 with the slow flag becomes 1.4 per step.
  if (m_eMode == kWalking) m_fWalkSpeed = m_dwWalkFlags & kBtlWalkSlow ? m_fSpeed * kSlowWalk : m_fSpeed;
}

void CBattleAction::Start(const t_BtlActReq& req) {
  m_eMode = kWalking;
  // An actor that does not float walks on the ground, so the request's y is ignored.
  m_vTarget = {req.fX, m_bFloating ? req.fY : 0.0f};
  m_dwId = req.dwId;
  m_dwWalkFlags = req.dwFlags;
  // A jump places the actor on the target, so the next whole step finds no distance left and
  // arrives.
  if (req.dwFlags & kBtlWalkJump) {
    m_fWalkSpeed = 1.0f;
    m_vPos = m_vTarget;
    m_dwMotion = kMotionWalk;
    return;
  }
  // With equal x the old facing is kept.
  if (m_vTarget.x != m_vPos.x) m_dwDir = m_vTarget.x < m_vPos.x ? kFacingLeft : kFacingRight;
  const bool bSlow = (req.dwFlags & kBtlWalkSlow) != 0;
  m_fWalkSpeed = bSlow ? m_fSpeed * kSlowWalk : m_fSpeed;
  m_dwMotion = bSlow ? kMotionSlowWalk : kMotionWalk;
  if (m_vTarget.x == m_vPos.x && m_vTarget.y == m_vPos.y) m_dwMotion = kMotionIdle;
}

void CBattleAction::Step(bool bMotionEnded, float fStep) {
  switch (m_eMode) {
    case kWalking:
      Walk(Steps(fStep));
      break;
    case kPlaying:
      PlayParts(bMotionEnded, fStep);
      break;
    case kWaiting:
      // A wait of 3 at one step a frame ends on the third frame; a wait of 0 ends on the first.
      m_nWait -= Steps(fStep);
      if (m_nWait < 1) Next();
      break;
    default:
      break;
  }
  // Walk applies physics itself for each step. The mode is read again here, so a walk that arrived
  // in this call already gets physics for its action, while its parts are first tested in the next
  // call.
  if (m_eMode != kWalking) Physics(Steps(fStep));
  m_vPos.x = std::clamp(m_vPos.x, kLeft, kRight);
  // Positive y is below the ground. Landing sets y to exactly 0, which the friction test in
  // Physics relies on.
  if (m_vPos.y > 0.0f) {
    m_vPos.y = 0.0f;
    m_vVel.y = 0.0f;
    m_vAccel.y = 0.0f;
  }
}

void CBattleAction::Walk(int32_t nSteps) {
  // The mode is checked each round because Arrive leaves walking, and leftover steps must not go
  // on walking.
  for (int32_t i = 0; i < nSteps && m_eMode == kWalking; ++i) {
    const float dx = m_vTarget.x - m_vPos.x;
    const float dy = m_bFloating ? m_vTarget.y - m_vPos.y : 0.0f;
    const float fDist2 = dx * dx + dy * dy;
    if (fDist2 < kArrived) return Arrive();
    const float fDist = std::sqrt(fDist2);
    const float ux = fDist > kNoLength ? dx / fDist : 0.0f;
    const float uy = fDist > kNoLength ? dy / fDist : 0.0f;
    const float sx = ux * m_fWalkSpeed;
    const float sy = uy * m_fWalkSpeed;
    // Arrives when one step would reach or pass the target, which prevents overshooting: with 3
    // units left and speed 4, 9 <= 16.
    if (fDist2 <= sx * sx + sy * sy) return Arrive();
    m_vVel.x = sx;
    if (m_bFloating) m_vVel.y = sy;
    Physics(1);
  }
}

void CBattleAction::Arrive() {
  if (m_Queue.empty()) return Next();
  const t_BtlActReq& req = m_Queue.front();
  // Closes the gap that the last, unwalked step left.
  m_vPos.x = m_vTarget.x;
  if (m_bFloating) m_vPos.y = m_vTarget.y;
  m_eMode = kPlaying;
  m_dwDir = req.dwDir;
  m_dwId = req.dwId;
  m_nWait = req.nWait;
  m_dwKey = req.dwKey;
  m_dwHitMode = req.dwHitMode;
  m_qwTarget = req.qwTarget;
  m_dwVoice = req.dwVoice;
  m_vVel = {0.0f, 0.0f};
  m_vAccel = {0.0f, 0.0f};
  m_pDef = m_pTable != nullptr ? m_pTable->Find(static_cast<int32_t>(m_dwId)) : nullptr;
  // An action id without data ends the request here, and its wait is skipped.
  if (m_pDef == nullptr) return Next();
  m_dwDataFlags = m_pDef->dwFlags;
  Trigger(-1);
}

void CBattleAction::Physics(int32_t nSteps) {
  for (int32_t i = 0; i < nSteps; ++i) {
    // Position moves by the old velocity before acceleration and gravity change it. From y -10 at
    // rest, the first step leaves y alone and sets the speed to 0.4; the second moves to -9.6.
    m_vPos.x += m_vVel.x;
    m_vPos.y += m_vVel.y;
    m_vVel.x += m_vAccel.x;
    m_vVel.y += m_vAccel.y;
    if ((!m_bFloating || (m_dwDataFlags & kDataGravityAlways) != 0) && m_vPos.y < 0.0f) m_vVel.y += kGravity;
    // Friction acts on the ground alone and stops at 0 instead of reversing: 0.5, 0.3, 0.1, 0.
    if (m_vPos.y == 0.0f)
      m_vVel.x = m_vVel.x > 0.0f ? std::max(m_vVel.x - kFriction, 0.0f) : std::min(m_vVel.x + kFriction, 0.0f);
  }
}

void CBattleAction::PlayParts(bool bMotionEnded, float fStep) {
  std::vector<CBtlActPart*> done;
  // Parts started by a trigger are appended and tested in this pass too.
  for (size_t i = 0; i < m_Parts.size(); ++i) {
    // The raw pointer survives parts being appended, since the vector moves the owning pointers
    // and not the parts.
    CBtlActPart* pPart = m_Parts[i].get();
    if (!IsDone(*pPart, bMotionEnded, fStep)) continue;
    // Marked before its trigger fires, so an end list naming this index does not pick this part
    // again.
    pPart->bEnded = true;
    done.push_back(pPart);
    Trigger(pPart->nIndex);
    // A started part may have ended the action and emptied the list, so the pass must not go on.
    if (m_eMode != kPlaying) return;
  }
  // A part that a later trigger marked ended is tested, and fires, next pass.
  std::erase_if(m_Parts, [&](const std::unique_ptr<CBtlActPart>& p) {
    return std::find(done.begin(), done.end(), p.get()) != done.end();
  });
  if (m_Parts.empty()) m_eMode = kWaiting;
}

bool CBattleAction::IsDone(CBtlActPart& part, bool bMotionEnded, float fStep) {
  // Set by another part's end list; returning true lets this part fire its own trigger.
  if (part.bEnded) return true;
  const uint32_t f = part.dwTypeFlags;
  switch (part.nType) {
    case kBtlActPartMove: {
      const auto& move = static_cast<const CBtlActPartMove&>(part);
      const bool bForward = m_dwDir == kFacingRight;
      // Forward and back are relative to the facing. Facing left, a data value of 3 is stored as
      // -3, so a velocity of -4 passes the forward test.
      if (((f & kMoveYAtLeast) && m_vPos.y >= move.fJudgeY) || ((f & kMoveYAtMost) && m_vPos.y <= move.fJudgeY) ||
          ((f & kMoveVelXForward) && (bForward ? m_vVel.x >= move.fJudgeX : m_vVel.x <= move.fJudgeX)) ||
          ((f & kMoveVelXBack) && (bForward ? m_vVel.x <= move.fJudgeX : m_vVel.x >= move.fJudgeX)) ||
          ((f & kMoveVelYAtLeast) && m_vVel.y >= move.fJudgeY) || ((f & kMoveVelYAtMost) && m_vVel.y <= move.fJudgeY))
        return true;
      break;
    }
    case kBtlActPartAnim:
      if (bMotionEnded && (f & kAnimEndsWithMotion)) return true;
      break;
    case kBtlActPartEffect: {
      auto& effect = static_cast<CBtlActPartEffect&>(part);
      if (f & kEffectHandOver) {
        HandOver(effect);
        return true;
      }
      // A part that started no effect counts as done as well.
      if ((f & kEffectEndsWhenDone) && !AnyEffectRunning(effect)) return true;
      break;
    }
    default:
      break;
  }
  if (part.dwFlags & kPartEndsAtTest) return true;
  if (part.dwFlags & kPartEndsAtTime) {
    // Time runs in whole steps, so a frame with fStep below 1 does not age the part.
    part.nElapsed += Steps(fStep);
    return part.nElapsed >= part.nEndTime;
  }
  return false;
}

void CBattleAction::Trigger(int32_t nIndex) {
  const t_BtlActPart* pTrigger = m_pDef != nullptr ? CBtlActDataTable::FindPart(m_pDef, nIndex) : nullptr;
  if (pTrigger == nullptr) return;
  // Copies: a part's start may end the action and drop its data.
  const std::vector<int32_t> starts = pTrigger->StartList;
  const std::vector<int32_t> ends = pTrigger->EndList;
  const t_BtlActDef* pDef = m_pDef;
  // Starts come before ends, so an end list can also end a part that this same trigger started.
  for (const int32_t nStart : starts)
    if (const t_BtlActPart* pPart = CBtlActDataTable::FindPart(pDef, nStart)) StartPart(*pPart);
  for (const int32_t nEnd : ends) {
    auto it = std::find_if(m_Parts.begin(), m_Parts.end(),
                           [nEnd](const std::unique_ptr<CBtlActPart>& p) { return p->nIndex == nEnd && !p->bEnded; });
    // Marking is enough: PlayParts removes the part when it tests it and then fires its trigger.
    if (it != m_Parts.end()) (*it)->bEnded = true;
  }
}

void CBattleAction::StartPart(const t_BtlActPart& def) {
  std::unique_ptr<CBtlActPart> pPart;
  switch (def.iType) {
    case kBtlActPartMove: {
      auto pMove = std::make_unique<CBtlActPartMove>();
      // The data is laid out for facing right, so x values are mirrored when facing left.
      const float fSign = m_dwDir == kFacingRight ? 1.0f : -1.0f;
      pMove->dwTypeFlags = def.dwMoveFlag;
      if (def.dwMoveFlag & kMoveSetVelX) m_vVel.x = def.vMove.x * fSign;
      if (def.dwMoveFlag & kMoveSetVelY) m_vVel.y = def.vMove.y;
      if (def.dwMoveFlag & kMoveSetAccelX) m_vAccel.x = def.vAccel.x * fSign;
      if (def.dwMoveFlag & kMoveSetAccelY) m_vAccel.y = def.vAccel.y;
      pMove->fJudgeX = def.vJudge.x * fSign;
      pMove->fJudgeY = def.vJudge.y;
      // Turns after the values above were signed, so they keep the old facing.
      if (def.dwMoveFlag & kMoveReverse) m_dwDir = Reversed(m_dwDir);
      pPart = std::move(pMove);
      break;
    }
    case kBtlActPartAnim:
      pPart = std::make_unique<CBtlActPartAnim>();
      pPart->dwTypeFlags = def.dwAnimFlag;
      m_dwMotion = static_cast<uint32_t>(def.iAnimId);
      break;
    case kBtlActPartEffect: {
      auto pEffect = std::make_unique<CBtlActPartEffect>();
      pEffect->dwTypeFlags = def.dwEffectFlag;
      pEffect->fRange = def.fEffectRange;
      // The result is not used: the part is added even if no effect started, and its flags decide
      // when it ends.
      OnEffectPart(*pEffect, static_cast<uint32_t>(def.iEffectId));
      pPart = std::move(pEffect);
      break;
    }
    case kBtlActPartSound: {
      auto pSound = std::make_unique<CBtlActPartSound>();
      pSound->dwTypeFlags = def.dwSoundFlag;
      pSound->dwHandle = PlaySound(def.dwSoundFlag, static_cast<uint32_t>(def.iSoundId));
      pPart = std::move(pSound);
      break;
    }
    default:
      pPart = std::make_unique<CBtlActPart>();
      break;
  }
  pPart->nIndex = def.iIndex;
  pPart->nType = def.iType;
  pPart->dwFlags = def.dwFlag;
  pPart->nEndTime = def.iEndTime;
  m_Parts.push_back(std::move(pPart));
}

void CBattleAction::HandOver(CBtlActPartEffect& part) {
  const bool bEndOnHit = (part.dwTypeFlags & kEffectEndOnHit) != 0;
  for (CBtlActPartEffect::t_Started& started : part.Effects) {
    if (started.ref) KeepEffect(started.ref, bEndOnHit, m_dwHitMode, started.qwTarget);
    // Dropping the reference keeps the same effect from being handed over twice.
    started.ref.Release();
  }
}

bool CBattleAction::AnyEffectRunning(const CBtlActPartEffect& part) const {
  return std::any_of(part.Effects.begin(), part.Effects.end(), [](const CBtlActPartEffect::t_Started& s) {
    return s.ref && s.ref->m_bFinished == 0;
  });
}

void CBattleAction::CollectHitEffects(std::vector<CEffectCtrlList::t_Snapshot>& out) const {
  for (const std::unique_ptr<CBtlActPart>& pPart : m_Parts) {
    if (pPart->nType != kBtlActPartEffect) continue;
    const auto& effect = static_cast<const CBtlActPartEffect&>(*pPart);
    for (const CBtlActPartEffect::t_Started& started : effect.Effects) {
      if (!started.bHitBox || !started.ref) continue;
      CEffectCtrlList::t_Snapshot& snap = out.emplace_back();
      // Same word layout as BtlEffectWords, so running parts and kept effects give hit records of
      // one form.
      snap.m_uTag = m_dwKey;
      snap.m_pObj = started.ref.Get();
      snap.m_byFlag = (effect.dwTypeFlags & kEffectEndOnHit) != 0 ? 1 : 0;
      snap.m_auWords[0] = m_dwHitMode;
      snap.m_auWords[1] = m_dwReserved;
      snap.m_auWords[2] = static_cast<uint32_t>(started.qwTarget);
      snap.m_auWords[3] = static_cast<uint32_t>(started.qwTarget >> 32);
    }
  }
}
