/*
 * Looks the actor up by uid on each query and keeps no pointer, so an actor that has left is
 * noticed instead of being read after its end. Followed does the search for validity, position,
 * direction and SetPos alike: it starts from the own character's list, picks battle or field by
 * the battle id, and lets BattlePos or ActorPos turn the actor's coordinates into an effect
 * position with the offset included.
 */
#include "CEffectPosParamActorCl.h"

#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"

const CActorListCl* CEffectPosParamActorCl::OwnList() const {
  const CGameContextCl* pContext = GetGameContext();
  if (m_uUid == 0 || pContext == nullptr || pContext->m_pActorManager == nullptr) return nullptr;
  const CActorCl* pOwn = pContext->m_pActorManager->GetOwnActor();
  return pOwn != nullptr ? pOwn->GetList() : nullptr;
}

bool CEffectPosParamActorCl::Followed(qvk::CNVec3& pos, int32_t& dir) const {
  const CActorListCl* pList = OwnList();
  if (pList == nullptr) return false;
  if (m_uBattleId != 0) {
    // The own list only supplies the floor id here; the battle actor itself need not be in that
    // list.
    const CBtlActorCl* pBattle = FindBattleActor(pList->GetFloorId(), m_uBattleId, m_uUid, false);
    if (pBattle == nullptr) return false;
    pos = BattlePos(*pBattle);
    dir = static_cast<int32_t>(pBattle->GetSide());
    return true;
  }
  const CActorCl* pActor = pList->Find(m_uUid);
  if (pActor == nullptr) return false;
  pos = ActorPos(*pActor);
  dir = pActor->GetDir();
  return true;
}

qvk::CNVec3 CEffectPosParamActorCl::ActorPos(const CActorCl& actor) const {
  const CGameContextCl* pContext = GetGameContext();
  const CFloorManagerCl* pFloors = pContext != nullptr ? pContext->m_pFloorManager : nullptr;
  const CActorListCl* pList = actor.GetList();
  const CFloorCl* pFloor =
      pFloors != nullptr && pList != nullptr ? pFloors->FindFloor(pList->GetFloorId()) : nullptr;
  const float cx = pFloor != nullptr ? pFloor->m_DrawCtx.m_FieldView.m_fScrollX : 0.0f;
  const float cy = pFloor != nullptr ? pFloor->m_DrawCtx.m_FieldView.m_fScrollY : 0.0f;
  // World y becomes depth, doubled, and the height is a fixed 24 plus the offset. World (300, 200)
  // with scroll (100, 50) and no offset gives (200, 24, 300). Without a floor the scroll counts as
  // 0.
  return {actor.m_fWorldX + m_vOffset.x - cx, m_vOffset.y + 24.0f,
          2.0f * (actor.m_fWorldY + m_vOffset.z - cy)};
}

qvk::CNVec3 CEffectPosParamActorCl::BattlePos(const CBtlActorCl& actor) const {
  // The actor's y is subtracted: height 96 and y 30 give 48 - 30 = 18.
  return {actor.m_fX + m_vOffset.x, GetHeight() * 0.5f - actor.m_fY + m_vOffset.y, m_vOffset.z};
}

bool CEffectPosParamActorCl::IsValid() const {
  qvk::CNVec3 pos;
  int32_t dir = 0;
  return Followed(pos, dir);
}

qvk::CNVec3 CEffectPosParamActorCl::GetPos() const {
  qvk::CNVec3 pos;
  int32_t dir = 0;
  return Followed(pos, dir) ? pos : m_vOffset;
}

int32_t CEffectPosParamActorCl::GetDir() const {
  qvk::CNVec3 pos;
  int32_t dir = 0;
  return Followed(pos, dir) ? dir : 0;
}

void CEffectPosParamActorCl::SetPos(const qvk::CNVec3& p) {
  qvk::CNVec3 g;
  int32_t dir = 0;
  if (!Followed(g, dir)) return;
  // The position found already contains the old offset, so the difference is added to it. On a
  // field, moving z by 10 adds 5, which ActorPos doubles back to 10.
  m_vOffset.x += p.x - g.x;
  m_vOffset.y += p.y - g.y;
  // A field position doubles its depth; a battle one takes it as it is.
  m_vOffset.z += m_uBattleId != 0 ? p.z - g.z : (p.z - g.z) * 0.5f;
}
