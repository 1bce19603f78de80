/*
 * Supplies the effects and sounds for the battle action's parts. CBattleAction calls the overrides
 * as parts start or hand over; OnEffectPart picks the targets and StartBetween starts one effect
 * for each, recording it in the part. Effects handed over move to the owner's started-effect list,
 * where they outlive the part. The owner pointer is used without a check, so the owner must
 * outlive the action.
 */
#include "Battle/CBattleActionCl.h"

#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamActorCl.h"
#include "Effect/CEffectPosParamFixed.h"
#include "Effect/CEffectSrcManager.h"

namespace {

constexpr uint32_t kEffectForParty = 1u << 4;
constexpr uint32_t kSoundAtActor = 1u << 0;
constexpr uint32_t kSoundJobVoice = 1u << 1;
constexpr uint32_t kSoundPartVoice = 1u << 3;
// The job word of a player character's kind record.
constexpr size_t kJobWord = 2;

// The sound a job calls out with; -1 for none.
int32_t JobVoice(uint32_t dwJob) {
  switch (dwJob) {
    case 1:
    case 2:
      return 0;
    case 3:
    case 4:
      return 6;
    case 5:
      return 9;
    case 6:
      return 7;
    case 7:
      return 3;
    default:
      return -1;
  }
}

// A source at the actor's body centre, or one that follows it.
CEffectPosParamRef SourceAt(const CBtlActorCl& actor, bool bFollow, uint32_t dwDir) {
  // Battle y is negative in the air while effect y grows upwards, hence the subtraction: height
  // 100 at y -20 gives 50 + 20 = 70.
  CEffectPosParamRef ref;
  if (bFollow)
    ref = CEffectPosParamRef(new CEffectPosParamActorCl(actor.m_qwUid, actor.m_qwBattleId, qvk::CNVec3(0, 0, 0)));
  else
    ref = CEffectPosParamRef(new CEffectPosParamFixed(
        qvk::CNVec3(actor.m_fX, static_cast<float>(actor.m_nHeight / 2) - actor.m_fY, 0.0f), qvk::CNVec3(0, 0, 0),
        static_cast<int32_t>(dwDir)));
  return ref;
}

}  // namespace

void BtlEffectWords(uint32_t (&adw)[4], uint32_t dwHitMode, uint64_t qwTarget) {
  adw[0] = dwHitMode;
  adw[1] = 0;
  adw[2] = static_cast<uint32_t>(qwTarget);
  adw[3] = static_cast<uint32_t>(qwTarget >> 32);
}

CBattleActionCl::~CBattleActionCl() {
  // Done here because the base destructor can no longer reach this class's overrides. With false,
  // nothing is handed to the owner.
  Reset(false);
}

bool CBattleActionCl::OnEffectPart(CBtlActPartEffect& part, uint32_t dwEffectId) {
  const CBtlActorManagerCl* pManager = m_pOwner->GetManager();
  // Party id 0 means no party; such an owner falls through to the single target below.
  if ((part.dwTypeFlags & kEffectForParty) != 0 && m_pOwner->m_dwPartyId != 0 && pManager != nullptr) {
    std::vector<CBtlActorCl*> actors;
    pManager->CopyActors(actors);
    for (const CBtlActorCl* pActor : actors)
      if (pActor->m_dwPartyId == m_pOwner->m_dwPartyId) StartBetween(part, dwEffectId, *pActor);
    return true;
  }
  const uint64_t qwTarget = GetTargetUid();
  // Target uid 0 means the owner itself. A uid the manager does not find starts nothing.
  const CBtlActorCl* pTarget = qwTarget == 0 ? m_pOwner : (pManager != nullptr ? pManager->Find(qwTarget) : nullptr);
  if (pTarget == nullptr) return false;
  StartBetween(part, dwEffectId, *pTarget);
  return true;
}

void CBattleActionCl::StartBetween(CBtlActPartEffect& part, uint32_t dwEffectId, const CBtlActorCl& target) {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pEffectManager == nullptr) return;
  const int32_t nClass =
      pContext->m_pEffectSrcManager != nullptr ? pContext->m_pEffectSrcManager->GetEffectClass(dwEffectId) : 0;
  // The effect class decides which end follows its actor: 4 and 5 the owner's, 6 the target's, 7
  // both. Other classes, and 0 when there is no source manager, keep both ends where they were at
  // the start.
  CEffectPosParamRef first = SourceAt(*m_pOwner, nClass == 4 || nClass == 5 || nClass == 7, GetDir());
  first->SetHeight(static_cast<float>(m_pOwner->m_nHeight));
  CEffectPosParamRef second = SourceAt(target, nClass == 6 || nClass == 7, target.m_dwDir);
  CEffectObjRef ref(pContext->m_pEffectManager->StartEffect(dwEffectId, first, second, m_bOwn ? 1 : 0, 0));
  // The hit box state is taken once, at the start; CollectHitEffects later goes by this stored
  // value.
  part.Effects.push_back({ref, ref && ref->IsHitBoxOn(), target.m_qwUid});
}

void CBattleActionCl::KeepEffect(const CEffectObjRef& ref, bool bEndOnHit, uint32_t dwHitMode, uint64_t qwTarget) {
  uint32_t adwWords[4];
  BtlEffectWords(adwWords, dwHitMode, qwTarget);
  // Reads the action's key, so it must run before Reset clears it.
  m_pOwner->m_StartedEffects.Add(GetEffectKey(), ref, bEndOnHit ? 1 : 0, adwWords);
}

uint32_t CBattleActionCl::PlaySound(uint32_t dwFlags, uint32_t dwSoundId) {
  CGameSoundCl* pSound = GetGameSound();
  if (pSound == nullptr) return 0;
  const qvk::CNVec2& pos = GetPosition();
  // The one branch that returns a handle; the others return 0, which StopSound ignores.
  if (dwFlags & kSoundAtActor) return pSound->PlaySeAtPoint(pos.x, pos.y, dwSoundId);
  if (dwFlags & kSoundJobVoice) {
    // A job without a call-out says nothing at all.
    const int32_t nVoice = JobVoice(m_pOwner->m_adwKindRecord[kJobWord]);
    if (nVoice < 0) return 0;
    pSound->PlaySeAtPoint(pos.x, pos.y, static_cast<uint32_t>(nVoice));
    pSound->PlayAttackVoice(m_pOwner, static_cast<int32_t>(GetVoice()));
  } else if (dwFlags & kSoundPartVoice) {
    pSound->PlayActionPartVoice(m_pOwner);
  }
  return 0;
}

void CBattleActionCl::StopSound(uint32_t dwHandle) {
  if (CGameSoundCl* pSound = GetGameSound(); pSound != nullptr && dwHandle != 0) pSound->StopSe(dwHandle);
}
