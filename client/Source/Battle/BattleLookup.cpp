/*
 * Resolves battles and their actors from ids through the game context, the floor manager and the
 * floor's battle map. There are two ways in: by explicit floor and battle id, optionally limited
 * to the play session's current battle, or from the ids in the own character's data. Both end in
 * FindOnFloor, and a missing link on the way gives null.
 */
#include "Battle/BattleLookup.h"

#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CFloorCl.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"

namespace {

CBattleInstanceCl* FindOnFloor(const CGameContextCl& context, uint32_t dwFloorId, uint64_t qwBattleId) {
  CFloorCl* pFloor = context.m_pFloorManager != nullptr ? context.m_pFloorManager->FindFloor(dwFloorId) : nullptr;
  return pFloor != nullptr ? CBattleInstanceCl::Find(pFloor->m_Battles, qwBattleId) : nullptr;
}

}  // namespace

CBattleInstanceCl* FindBattleInstance(uint32_t dwFloorId, uint64_t qwBattleId, bool bCheck) {
  const CGameContextCl* pContext = GetGameContext();
  // The actor manager is not used for the search, but without it no battle is found.
  if (pContext == nullptr || pContext->m_pActorManager == nullptr) return nullptr;
  const CPlaySessionCl* pSession = pContext->m_pPlaySession;
  // Floor and battle must both match: with the session on floor 3 in battle 7, a checked request
  // for floor 3 and battle 8 gives null, while an unchecked one still searches the floor.
  if (bCheck && (pSession == nullptr || pSession->m_dwFloorId != dwFloorId || pSession->m_qwBattleId != qwBattleId))
    return nullptr;
  return FindOnFloor(*pContext, dwFloorId, qwBattleId);
}

CBtlActorCl* FindBattleActor(uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwUid, bool bCheck) {
  const CBattleInstanceCl* pInstance = FindBattleInstance(dwFloorId, qwBattleId, bCheck);
  // A battle may exist before it has an actor manager, so both are tested.
  return pInstance != nullptr && pInstance->GetActors() != nullptr ? pInstance->GetActors()->Find(qwUid) : nullptr;
}

void DropBattle(uint32_t dwFloorId, uint64_t qwBattleId) {
  const CGameContextCl* pContext = GetGameContext();
  CFloorCl* pFloor = pContext != nullptr && pContext->m_pFloorManager != nullptr
                         ? pContext->m_pFloorManager->FindFloor(dwFloorId)
                         : nullptr;
  // Pointers to this battle obtained from the lookups must not be relied on afterwards.
  if (pFloor != nullptr) pFloor->m_Battles.erase(qwBattleId);
}

CBattleInstanceCl* FindSceneBattle() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pMyCharaData == nullptr) return nullptr;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  // A battle id of 0 means no battle and skips the search. The play session is not consulted here,
  // unlike in the checked lookup.
  return own.m_qwBattleUid != 0 ? FindOnFloor(*pContext, own.m_dwBattleFloorId, own.m_qwBattleUid) : nullptr;
}

CBtlActorCl* FindOwnBattleActor() {
  const CBattleInstanceCl* pInstance = FindSceneBattle();
  return pInstance != nullptr && pInstance->GetActors() != nullptr ? pInstance->GetActors()->GetOwn() : nullptr;
}
