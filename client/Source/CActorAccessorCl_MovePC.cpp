#include "CActorAccessorCl_MovePC.h"

#include "ActorMotions.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"

namespace {

uint32_t NodeWordUnder(const CActorCl& actor) {
  const CFieldMapData* pMap = actor.GetFieldMap();
  return pMap != nullptr ? pMap->GetNodeArea(actor.m_nCellX, actor.m_nCellY) : 0;
}

// The speed mode the walking motion follows: a following player walks or
// runs with its leader's pace.
int32_t ShownSpeedMode(const CActorCl& actor) {
  if (actor.m_dwKind != CActorCl::KIND_PC || actor.m_nFollowState == 0) return actor.m_nSpeedMode;
  return actor.GetMover()->GetSpeed() > 1.0f ? 2 : 1;
}

void ChooseMotion(CActorCl& actor, bool bKeep) {
  actor.SetMotionClear(SelectMoveMotion(NodeWordUnder(actor), actor.GetCarryRole(), actor.m_nMotion,
                                        actor.IsDownOrSpent(), actor.IsMovingOrFollowingMover(),
                                        ShownSpeedMode(actor), bKeep, actor.GetStatus().m_dwLookId));
}

void FaceBattlePartner(CActorCl& actor) {
  const CActorCl* pPartner = actor.GetList() != nullptr ? actor.GetList()->Find(actor.m_qwBattlePartner) : nullptr;
  if (pPartner != nullptr && pPartner != &actor) actor.SetDir(actor.GetDirTo(pPartner), false);
}

void StepAlongRoute(CActorCl& actor) {
  CRouteMover& mover = *actor.GetMover();
  mover.StepFrame();
  const bool bArrived = !mover.IsMoving();
  actor.SetWorldPosCarry(mover.GetPos());
  int32_t nDir = static_cast<int32_t>(mover.GetDir());
  if (bArrived && actor.m_byPendingA != 0) {
    nDir = actor.m_nPendingA;
    actor.ClearPendingAction();
  }
  const CActorCl* pTarget = actor.GetTargetActor();
  if (actor.m_nMoveModeB == 1 && pTarget != nullptr && pTarget != &actor &&
      (pTarget->m_dwCarryState == 0 || pTarget->m_dwCarryState != actor.m_dwCarryState))
    nDir = actor.GetDirTo(pTarget);
  actor.SetDirCarry(nDir, false);
  if (actor.m_nMotion != 24) ChooseMotion(actor, false);
  if (bArrived && actor.m_byPendingB != 0) {
    actor.SetMotionArg(actor.m_nPendingB, actor.m_ushPendingBArg, true);
    actor.ClearPendingAction2();
  }
  if (bArrived && actor.ApplyPendingPath()) return;
  if (bArrived && actor.m_byRemoveOnArrival != 0) actor.StartRemoval(60, true);
}

}  // namespace

int32_t CActorAccessorCl_MovePC::Update(CActorCl* pActor, void*) {
  if (pActor == nullptr || pActor->GetMover() == nullptr) return 0;
  CActorCl& actor = *pActor;
  const bool bMoving = actor.IsMoving();
  if (!actor.IsDownOrSpent()) {
    if (actor.IsInBattle()) {
      actor.SetMotionClear(22);
      FaceBattlePartner(actor);
    } else if (actor.m_byStandUp != 0) {
      actor.SetMotion(10, false);
      actor.SnapShownGauges();
      actor.m_byStandUp = 0;
    }
  }
  if (bMoving) {
    StepAlongRoute(actor);
  } else {
    const int32_t m = actor.m_nMotion;
    if (m == 2 || m == 3 || m == 38 || (m == 22 && !actor.IsInBattle())) ChooseMotion(actor, true);
  }
  actor.StepShownGauges();
  return 0;
}
