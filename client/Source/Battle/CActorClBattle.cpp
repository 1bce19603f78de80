/*
 * Gives a player character in battle its battle actor's target, falling back to the field actor's
 * own.
 */
#include "Battle/BattleLookup.h"
#include "Battle/CBtlActorCl.h"
#include "CActorCl.h"

uint64_t CActorCl::GetTargetUid() const {
  if (m_dwKind != KIND_PC || m_qwBattleId == 0) return m_qwTargetUid;
  const CBtlActorCl* pBattle = FindBattleActor(m_dwFloorId, m_qwBattleId, m_qwUid, false);
  return pBattle != nullptr ? pBattle->m_qwTarget : m_qwTargetUid;
}
