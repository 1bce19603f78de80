// The actor's effects: its link list and two effect holders.
#include "CActorCl.h"

#include "Effect/CEffectHolder.h"
#include "Effect/CEffectLinkList.h"

namespace {

constexpr uint32_t kFlagDEffectsOff = 0x4;
constexpr uint32_t kStatusEffectsOff = 0x2000000;

}  // namespace

void CActorCl::CreateEffectHolders() {
  m_pEffectLinks = std::make_unique<CEffectLinkList>();
  for (auto& pHolder : m_apEffectHolders) pHolder = std::make_unique<CEffectHolder>(m_pEffectLinks.get());
}

void CActorCl::ReleaseEffectHolders() {
  StopEffects(2);
  if (m_pEffectLinks != nullptr) m_pEffectLinks->Clear(true);
  for (auto& pHolder : m_apEffectHolders) pHolder.reset();
  m_pEffectLinks.reset();
}

CEffectHolder* CActorCl::GetEffectHolder(uint32_t nHolder) const {
  return nHolder < 2 ? m_apEffectHolders[nHolder].get() : nullptr;
}

bool CActorCl::AreEffectsOff() const {
  return (m_dwFlagD & kFlagDEffectsOff) != 0 && (GetStatusFlags() & kStatusEffectsOff) != 0;
}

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

void CActorCl::StopEffects(uint32_t nHolder) {
  for (uint32_t i = 0; i < 2; ++i)
    if ((nHolder == 2 || nHolder == i) && m_apEffectHolders[i] != nullptr) m_apEffectHolders[i]->StopAll();
}

void CActorCl::ClearEffectHolders(bool bFinish) {
  for (auto& pHolder : m_apEffectHolders)
    if (pHolder != nullptr) pHolder->StopAll();
  if (m_pEffectLinks != nullptr) m_pEffectLinks->Clear(bFinish);
}

void CActorCl::PumpEffects() {
  if (m_pEffectLinks != nullptr) m_pEffectLinks->RemoveFinished();
  for (auto& pHolder : m_apEffectHolders)
    if (pHolder != nullptr) pHolder->Pump();
}
