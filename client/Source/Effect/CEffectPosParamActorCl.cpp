#include "CEffectPosParamActorCl.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"

const CActorCl* CEffectPosParamActorCl::FindActor() const {
  const CGameContextCl* pContext = GetGameContext();
  if (m_uUid == 0 || m_uBattleId != 0 || pContext == nullptr || pContext->m_pActorManager == nullptr)
    return nullptr;
  const CActorCl* pOwn = pContext->m_pActorManager->GetOwnActor();
  const CActorListCl* pList = pOwn != nullptr ? pOwn->GetList() : nullptr;
  return pList != nullptr ? pList->Find(m_uUid) : nullptr;
}

qvk::CNVec3 CEffectPosParamActorCl::ActorPos(const CActorCl& actor) const {
  const CGameContextCl* pContext = GetGameContext();
  const CFloorManagerCl* pFloors = pContext != nullptr ? pContext->m_pFloorManager : nullptr;
  const CActorListCl* pList = actor.GetList();
  const CFloorCl* pFloor =
      pFloors != nullptr && pList != nullptr ? pFloors->FindFloor(pList->GetFloorId()) : nullptr;
  const float cx = pFloor != nullptr ? pFloor->m_DrawCtx.m_FieldView.m_fScrollX : 0.0f;
  const float cy = pFloor != nullptr ? pFloor->m_DrawCtx.m_FieldView.m_fScrollY : 0.0f;
  return {actor.m_fWorldX + m_vOffset.x - cx, m_vOffset.y + 24.0f,
          2.0f * (actor.m_fWorldY + m_vOffset.z - cy)};
}

qvk::CNVec3 CEffectPosParamActorCl::GetPos() const {
  const CActorCl* pActor = FindActor();
  return pActor != nullptr ? ActorPos(*pActor) : m_vOffset;
}

int32_t CEffectPosParamActorCl::GetDir() const {
  const CActorCl* pActor = FindActor();
  return pActor != nullptr ? pActor->GetDir() : 0;
}

void CEffectPosParamActorCl::SetPos(const qvk::CNVec3& p) {
  const CActorCl* pActor = FindActor();
  if (pActor == nullptr) return;
  const qvk::CNVec3 g = ActorPos(*pActor);
  m_vOffset.x += p.x - g.x;
  m_vOffset.y += p.y - g.y;
  m_vOffset.z += (p.z - g.z) * 0.5f;
}
