// Smaller actions of an actor: the balloon request, an emote, sitting a
// carry pair down, the timed value and the look holder.
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CCharaDrawCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CRouteMover.h"
#include "CharaDirs.h"
#include "NetRequestSenders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kMotionCarrying = 14;
constexpr int32_t kMotionCarried = 15;
constexpr uint32_t kStateDirLocked = 0x10000;
constexpr uint32_t kStateArrival = 0x100;
constexpr uint32_t kFlagBArrival = 0x20;
constexpr uint32_t kFlagBBadge = 0x1002;
constexpr uint32_t kArrivalSound = 131;
constexpr uint32_t kBadgeSound = 224;
constexpr uint32_t kArrivalEffect = 1500200;
constexpr uint32_t kPartyArrivalEffect = 1500204;
constexpr uint32_t kBadgeEffects[3] = {1500203, 1500202, 1500201};  // badge kinds 2, 3, 4
// How far (lattice columns, rows) an emote turns toward its target.
constexpr int32_t kEmoteTurnColumns = 12;
constexpr int32_t kEmoteTurnRows = 24;

}  // namespace

bool CActorCl::SendBalloon(uint32_t dwBalloon) {
  return NetSendBalloonReq(m_qwUid, dwBalloon);
}

// Turning is optional, but the motion request at the end goes out even when there is no target or
// it is too far away. Nothing happens during a battle.
void CActorCl::PlayEmote(int32_t nMotion, bool /*bShow*/, bool bTurn, uint16_t ushArg) {
  if (m_qwBattleId != 0) return;
  const CActorCl* pTarget = bTurn && m_pList != nullptr ? m_pList->Find(m_qwTargetUid) : nullptr;
  if (pTarget != nullptr) {
    const POINT here = GetCellPos(), there = pTarget->GetCellPos();
    const int32_t dx = there.x - here.x, dy = there.y - here.y;
    // Both limits are inclusive and tested separately: an offset of 12 columns and -24 rows still
    // turns the actor, 13 columns does not.
    if (std::abs(dx) <= kEmoteTurnColumns && std::abs(dy) <= kEmoteTurnRows) {
      const int32_t nDir =
          dx == 0 && dy == 0 ? 0 : GetDir8FromAngle(std::atan2(static_cast<float>(dy), static_cast<float>(dx)));
      SetDir(nDir, false);
      // The direction is read back after SetDir rather than sent from nDir, so the server gets the
      // one the actor really has.
      NetSendActorDir(m_qwUid, static_cast<uint32_t>(GetDir()));
    }
  }
  // Only the low byte of the argument is sent: 0x0123 goes out as 0x23.
  NetSendMotionReq(m_qwUid, static_cast<uint32_t>(nMotion), static_cast<uint8_t>(ushArg));
}

// Works from either half of the pair, since a carried actor (role 2) is first traced to its
// carrier (role 1).
void CActorCl::SitOnCarrier() {
  if (m_pList == nullptr) return;
  CActorCl* pCarrier = this;
  // A carried actor leads to its carrier; a pair never runs longer than the list.
  for (size_t n = 0; pCarrier != nullptr && pCarrier->GetCarryRole() == 2 && n <= m_pList->GetActors().size(); ++n)
    pCarrier = m_pList->Find(pCarrier->m_qwCarrier);
  // Also ends the call when carried actors refer to each other in a ring: the bounded loop then
  // stops on one whose role is still 2.
  if (pCarrier == nullptr || pCarrier->GetCarryRole() != 1) return;
  CActorCl* pCarried = m_pList->Find(pCarrier->m_qwCarried);
  if (pCarried == nullptr) return;
  // An actor already in its sitting motion is left alone, so a repeated call does not set that
  // motion again.
  if (pCarrier->m_nMotion != kMotionCarrying) pCarrier->SetMotionClear(kMotionCarrying);
  pCarried->SetWorldPosSnap(pCarrier->GetWorldPos());
  if ((pCarried->m_dwStateWord & kStateDirLocked) == 0) pCarried->SetDir(pCarrier->GetDir(), false);
  if (pCarried->m_nMotion != kMotionCarried) pCarried->SetMotionClear(kMotionCarried);
}

uint32_t CActorCl::GetMoveState() const {
  return m_pMover != nullptr ? static_cast<uint32_t>(m_pMover->GetDir()) : 0;
}

bool CActorCl::HitsShape(const CValueRange& shape, float fMargin) const {
  return m_HitShape.m_bValid && shape.m_bValid && CValueRange::Overlaps(m_HitShape, shape, fMargin);
}

void CActorCl::StepTimedValue(float fStep) {
  if (m_fTimedValue > 0.0f) m_fTimedValue = std::max(0.0f, m_fTimedValue - fStep);
}

// Only the actor's own count on the old holder is dropped; the new holder's first count becomes
// the actor's.
void CActorCl::CreateLookHolder(CCharaDrawCl* pLook) {
  if (m_pLookHolder != nullptr) m_pLookHolder->Release();
  m_pLookHolder = new qvk::TNsync_ref_object<CCharaDrawCl>(pLook);
}

// Retargets the existing holder in place, so everyone sharing it sees the new look, or null.
void CActorCl::SetLookHolderTarget(CCharaDrawCl* pLook) {
  if (m_pLookHolder == nullptr) CreateLookHolder(pLook);
  m_pLookHolder->SetObject(pLook);
}

// The signals are tested independently, so one actor can start several; without a sound object the
// effects still start.
void CActorCl::StartArrivalSignals() {
  CGameContextCl* pContext = GetGameContext();
  CGameSoundCl* pSound = pContext != nullptr ? pContext->m_pGameSound : nullptr;
  const qvk::CNVec3 kOne(1.0f, 1.0f, 1.0f), kRaised(0.0f, 24.0f, 0.0f);
  // A player character needs only the state bit, any other kind needs flag word B's 0x20 as well.
  if ((m_dwStateWord & kStateArrival) != 0 && ((m_dwFlagB & kFlagBArrival) != 0 || m_dwKind == KIND_PC)) {
    if (pSound != nullptr) pSound->PlaySeAtActor(this, kArrivalSound);
    StartEffect(1, kArrivalEffect, true, 0, 1, kRaised, kOne, 0);
  }
  if ((m_dwFlagB & kFlagBArrival) != 0 && m_dwKind == KIND_NPC && m_dwPartyId != 0)
    StartEffect(1, kPartyArrivalEffect, true, 0, 1, kRaised, kOne, 0);
  // Both bits of 0x1002 must be set, and the range test keeps the table index within 0 to 2: badge
  // kind 3 takes entry 1, effect 1500202.
  const bool bBadge = (m_dwFlagB & kFlagBBadge) == kFlagBBadge && m_dwBadgeKind >= 2 && m_dwBadgeKind <= 4;
  if (m_dwKind == KIND_NPC && bBadge) {
    StartEffect(0, kBadgeEffects[m_dwBadgeKind - 2], false, 0, 1, kRaised, kOne, 0);
    if (pSound != nullptr) pSound->PlaySeAtActor(this, kBadgeSound);
  }
  if (m_adwEffectIds[0] != 0) StartEffect(0, m_adwEffectIds[0], false, 0, 1, qvk::CNVec3(), kOne, 0);
}
