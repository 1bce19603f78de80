/*
 * Decides whether the field carries on, waits or opens a battle, from the own character's data and
 * the play session. Both actors are compared with their start points, and a time limit overrides
 * that comparison. FailBattleStart resets the battle state, the partner and both start points that
 * the decision reads.
 */
#include "PlayBattleDecision.h"

#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "PointHelpers.h"

#include <Sys_ExLogFile.h>

namespace {

constexpr uint32_t kStartWaitMs = 5000;

// A start point with a negative x asks nothing; without a field map the
// actor cannot be seen there.
bool StandsAt(const CActorCl& actor, const int32_t (&anPoint)[2]) {
  if (anPoint[0] < 0) return true;
  const CFieldMapData* pMap = actor.GetFieldMap();
  return pMap != nullptr && IsSamePos2D(pMap->LatticeToWorld(POINT{anPoint[0], anPoint[1]}), actor.GetWorldPos());
}

// A partner that is not on the own actor's floor is not waited for.
bool PartnerReady(const CMyCharaDataCl& own, const CActorCl& ownActor) {
  if (own.m_qwBattlePartner == 0 || own.m_anPartnerStart[0] < 0 || ownActor.GetList() == nullptr) return true;
  const CActorCl* pPartner = ownActor.GetList()->Find(own.m_qwBattlePartner);
  return pPartner == nullptr || StandsAt(*pPartner, own.m_anPartnerStart);
}

}  // namespace

EPlayBattleStep DecidePlayBattle(CMyCharaDataCl& own, const CPlaySessionCl& session, const CActorCl* pOwnActor,
                                 uint32_t dwNow) {
  // Once the state is 1, later calls no longer ask the session.
  if (own.m_dwBattleState != 1 && !session.HasNextBattle()) return EPlayBattleStep::None;
  own.m_dwBattleState = 1;
  // This comes before the time limit, so Open is never returned without an own actor.
  if (pOwnActor == nullptr) return EPlayBattleStep::Wait;
  const bool bReady = StandsAt(*pOwnActor, own.m_anBattleState) && PartnerReady(own, *pOwnActor);
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFF00 to 0x00000100 gives 0x200,
  // 512 ms.
  return bReady || dwNow - own.m_dwBattleStartTime >= kStartWaitMs ? EPlayBattleStep::Open : EPlayBattleStep::Wait;
}

void FailBattleStart(CMyCharaDataCl& own, CPlaySessionCl& session, const char* pszReason) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    qvk::NLogPrintf(pLog, "Error, battle %llu cannot open: %s\n",
                    static_cast<unsigned long long>(session.m_qwNextBattleId), pszReason);
  // Cleared only after the log line has used it.
  session.m_qwNextBattleId = 0;
  own.m_dwBattleState = 0;
  // -1 makes StandsAt ask nothing; 0 would name a real point.
  own.m_anBattleState[0] = own.m_anBattleState[1] = -1;
  own.m_qwBattlePartner = 0;
  own.m_anPartnerStart[0] = own.m_anPartnerStart[1] = -1;
}
