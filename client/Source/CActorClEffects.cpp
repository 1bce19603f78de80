// The actor's effects: its link list and two effect holders.
#include "CActorCl.h"

#include "CActorListCl.h"
#include "Effect/CEffectHolder.h"
#include "Effect/CEffectLinkList.h"

#include <cmath>

namespace {

// StartEffect, SetStatusFlags and the update paths meet these two bits only through AreEffectsOff:
// one is tested in m_dwFlagD, the other in the status flags.
constexpr uint32_t kFlagDEffectsOff = 0x4;
constexpr uint32_t kStatusEffectsOff = 0x2000000;
constexpr uint32_t kStatusHidden = 0x400;  // bit 10
constexpr uint32_t kDownEffect = 1501900;
constexpr uint32_t kHiddenEffect = 1501700;
constexpr uint32_t kBattleMonsterEffect = 1502100;
constexpr int32_t kMotionDown = 7;
constexpr int32_t kMotionCarried = 15;
constexpr int32_t kMotionDownLook1222 = 37;
constexpr uint32_t kLookDown37 = 1222;
// Half-widths of the area around the own actor in which ambient effects run. The actor's own hit
// radius is added, so a radius of 40 reaches 840 across.
constexpr float kNearX = 800.0f;
constexpr float kNearY = 600.0f;

// The status effects in order of precedence: only the first whose bit is set shows.
struct t_StatusEffect {
  uint32_t dwBit;
  uint32_t dwEffectId;
};
// The order of the entries is the precedence. With 0x1000 and 0x2 both set, 1550600 shows and
// 1550400 is finished.
constexpr t_StatusEffect kStatusEffects[4] = {
    {0x4, 1550200}, {0x1000, 1550600}, {0x2, 1550400}, {0x8000, 1550700}};

const qvk::CNVec3 kOne(1.0f, 1.0f, 1.0f);
const qvk::CNVec3 kRaised(0.0f, 24.0f, 0.0f);

}  // namespace

// Each holder is given the bare pointer of the link list, so the list has to exist before them.
void CActorCl::CreateEffectHolders() {
  m_pEffectLinks = std::make_unique<CEffectLinkList>();
  for (auto& pHolder : m_apEffectHolders) pHolder = std::make_unique<CEffectHolder>(m_pEffectLinks.get());
}

// The holders go before the link list, because they were built with its bare pointer.
void CActorCl::ReleaseEffectHolders() {
  StopEffects(2);
  if (m_pEffectLinks != nullptr) m_pEffectLinks->Clear(true);
  for (auto& pHolder : m_apEffectHolders) pHolder.reset();
  m_pEffectLinks.reset();
}

// Null for an index above 1, and also before the holders are made or after their release, so
// callers test the result.
CEffectHolder* CActorCl::GetEffectHolder(uint32_t nHolder) const {
  return nHolder < 2 ? m_apEffectHolders[nHolder].get() : nullptr;
}

bool CActorCl::AreEffectsOff() const {
  return (m_dwFlagD & kFlagDEffectsOff) != 0 && (GetStatusFlags() & kStatusEffectsOff) != 0;
}

// Effects already running stop at once when the new flags switch them off; StartEffect then
// refuses later ones.
void CActorCl::SetStatusFlags(uint32_t dwFlags) {
  m_Status->m_dwFlags = dwFlags;
  if (AreEffectsOff()) StopEffects(2);
}

void CActorCl::StartEffect(uint32_t nHolder, uint32_t dwEffectId, bool bFollow, uint8_t byFlagA,
                           uint8_t byFlagB, const qvk::CNVec3& offset, const qvk::CNVec3& scale,
                           uint8_t byFlagC) {
  if (AreEffectsOff()) {
    StopEffects(2);
    return;
  }
  CEffectHolder* pHolder = GetEffectHolder(nHolder);
  if (pHolder == nullptr) return;
  t_EffectReq req;
  req.m_uEffectId = dwEffectId;
  req.m_bImmediate = byFlagA;
  req.m_bUnique = byFlagB;
  req.m_bAlwaysDraw = byFlagC;
  req.m_vOffset = offset;
  req.m_vScale = scale;
  req.SetLink(m_pLookHolder);
  // A following effect gets the address of m_Pos and so can track the actor, which has to outlive
  // that use. Otherwise the position of this moment is stored in the request.
  if (bFollow) {
    req.m_pFollow = &m_Pos;
  } else {
    req.m_vPos = m_Pos;
  }
  pHolder->Request(req);
}

void CActorCl::FinishEffect(uint32_t nHolder, uint32_t dwEffectId) {
  if (CEffectHolder* pHolder = GetEffectHolder(nHolder)) pHolder->FinishEffect(dwEffectId);
}

// 0 or 1 stops that holder and 2 stops both; a higher number stops nothing.
void CActorCl::StopEffects(uint32_t nHolder) {
  for (uint32_t i = 0; i < 2; ++i)
    if ((nHolder == 2 || nHolder == i) && m_apEffectHolders[i] != nullptr) m_apEffectHolders[i]->StopAll();
}

// Unlike ReleaseEffectHolders this keeps the holders and the list, so effects can be started again
// afterwards.
void CActorCl::ClearEffectHolders(bool bFinish) {
  for (auto& pHolder : m_apEffectHolders)
    if (pHolder != nullptr) pHolder->StopAll();
  if (m_pEffectLinks != nullptr) m_pEffectLinks->Clear(bFinish);
}

// Finished links are taken out first, so that the holders pump against a list without them.
void CActorCl::PumpEffects() {
  if (m_pEffectLinks != nullptr) m_pEffectLinks->RemoveFinished();
  for (auto& pHolder : m_apEffectHolders)
    if (pHolder != nullptr) pHolder->Pump();
}

// The old effect is finished before its id is overwritten, since nothing else here remembers it.
// The new one is not started here: UpdateStatusEffects shows it while m_fTimedValue is above 0, so
// a dwValue of 0 leaves it off.
void CActorCl::SetTimedEffect(uint32_t dwValue, uint32_t dwEffectId) {
  m_fTimedValue = static_cast<float>(dwValue);
  m_dwTimedWord = dwValue;
  if (m_dwTimedEffectId != 0) FinishEffect(1, m_dwTimedEffectId);
  m_dwTimedEffectId = dwEffectId;
}

// Unique and immediate, so that a state's effect is asked for every frame
// without piling up and shows beside whatever else the holder runs.
void CActorCl::ShowStateEffect(uint32_t nHolder, uint32_t dwEffectId, bool bOn, const qvk::CNVec3& offset) {
  if (dwEffectId == 0) return;
  if (bOn)
    StartEffect(nHolder, dwEffectId, true, 1, 1, offset, kOne, 0);
  else
    FinishEffect(nHolder, dwEffectId);
}

// Works out anew which effects the present state calls for, starting those and finishing the
// others. It can be repeated freely because the starts go through ShowStateEffect.
void CActorCl::UpdateStatusEffects() {
  const bool bDown = IsDownOrSpent();
  if (!bDown || m_nMotion == kMotionCarried) {
    FinishEffect(0, kDownEffect);
  } else {
    const qvk::CNVec3 offset(static_cast<float>(m_nDrawOffsetX), -static_cast<float>(m_nDrawOffsetY), 0.0f);
    ShowStateEffect(0, kDownEffect, true, offset);
    SetMotionClear(m_Status->m_dwLookId == kLookDown37 ? kMotionDownLook1222 : kMotionDown);
  }
  // A downed, carried or fully faded actor shows no status effect; with bApply false the loop
  // below finishes all four.
  const bool bApply = !bDown && m_nMotion != kMotionCarried && m_fFade != 0.0f;
  const uint32_t dwFlags = GetStatusFlags();
  bool bShown = false;
  for (const t_StatusEffect& e : kStatusEffects) {
    // The loop runs on after a hit, so that the effects of lower precedence are finished and not
    // merely left unstarted.
    const bool bOn = bApply && !bShown && (dwFlags & e.dwBit) != 0;
    bShown = bShown || bOn;
    ShowStateEffect(1, e.dwEffectId, bOn, qvk::CNVec3());
  }
  ShowStateEffect(1, m_dwTimedEffectId, bApply && m_fTimedValue > 0.0f, qvk::CNVec3());
  const bool bHidden = (dwFlags & kStatusHidden) != 0;
  // While the hidden bit is set but the actor is the own one, has no look or is faded out, neither
  // branch runs and the effect is left as it is. Only clearing the bit finishes it.
  if (m_byOwn == 0 && bHidden && m_pLook != nullptr && m_fFade > 0.0f)
    ShowStateEffect(0, kHiddenEffect, true, kRaised);
  else if (!bHidden)
    FinishEffect(0, kHiddenEffect);
  if ((m_dwKind & KIND_NPC) != 0 && !IsPartyNpc()) {
    const bool bOn = IsInBattle() && m_nRemoveCount == 0 && m_pLook != nullptr && m_fFade > 0.0f;
    ShowStateEffect(0, kBattleMonsterEffect, bOn, kRaised);
  }
  UpdateAmbientEffect();
}

// False when there is no list or no own actor. The limits themselves count as near.
bool CActorCl::IsNearOwnActor() const {
  const CActorCl* pOwn = m_pList != nullptr ? m_pList->GetOwnActor() : nullptr;
  if (pOwn == nullptr) return false;
  return std::fabs(m_fWorldX - pOwn->m_fWorldX) <= m_HitShape.m_fRadiusX + kNearX &&
         std::fabs(m_fWorldY - pOwn->m_fWorldY) <= m_HitShape.m_fRadiusY + kNearY;
}

// Keeps the effect of m_adwEffectIds[0] running while the own actor is near. When that id is 0,
// the effect of entry 1 is finished instead; a queued effect of entry 2 or 3 holds the ambient one
// back.
void CActorCl::UpdateAmbientEffect() {
  const uint32_t dwAmbient = m_adwEffectIds[0];
  CEffectHolder* pHolder = GetEffectHolder(0);
  if (dwAmbient == 0) {
    FinishEffect(0, m_adwEffectIds[1]);
    return;
  }
  if (pHolder == nullptr) return;
  if (!IsNearOwnActor()) {
    FinishEffect(0, dwAmbient);
    return;
  }
  for (const uint32_t dwOther : {m_adwEffectIds[2], m_adwEffectIds[3]})
    if (dwOther != 0 && pHolder->IsQueued(dwOther)) return;
  // The ambient effect is requested without the unique flag, so this test is what stops a new
  // request from being added on each update while the holder is busy.
  if (!pHolder->IsIdle()) return;
  if (m_fFade == 0.0f)
    FinishEffect(0, dwAmbient);
  else
    StartEffect(0, dwAmbient, true, 1, 0, kRaised, kOne, 0);
}
