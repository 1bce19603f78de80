/*
 * Moves an actor one frame along its route mover and then brings position, direction and motion
 * into line with the result. The mover steps first and the actor is updated from it afterwards, so
 * between the two the actor still stands at its old point, which the gate test relies on. Arrival
 * releases what was stored for the end of the walk, in a fixed order: direction, motion, path,
 * removal.
 */
#include "ActorWalk.h"

#include "ActorMotions.h"
#include "CActorAccessorCl_HitActionOwnPC.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"

#include <cmath>

namespace {

uint32_t NodeWordUnder(const CActorCl& actor) {
  const CFieldMapData* pMap = actor.GetFieldMap();
  return pMap != nullptr ? pMap->GetNodeArea(actor.m_nCellX, actor.m_nCellY) : 0;
}

// The speed mode the walking motion follows: a following player walks or
// runs with its leader's pace.
int32_t ShownSpeedMode(const CActorCl& actor) {
  // Other kinds, and players not following, use their own mode. For a follower the mover's speed
  // decides: exactly 1.0 still gives mode 1, 1.5 gives mode 2.
  if (actor.m_dwKind != CActorCl::KIND_PC || actor.m_nFollowState == 0) return actor.m_nSpeedMode;
  return actor.GetMover()->GetSpeed() > 1.0f ? 2 : 1;
}

void FaceBattlePartner(CActorCl& actor) {
  const CActorCl* pPartner =
      actor.GetList() != nullptr ? actor.GetList()->Find(actor.m_qwBattlePartner) : nullptr;
  // A partner that is absent from the list, or is the actor itself, leaves the direction as it
  // was.
  if (pPartner != nullptr && pPartner != &actor) actor.SetDir(actor.GetDirTo(pPartner), false);
}

// A gate whose area the own actor's step enters, at the old or the new point.
bool GateInTheWay(CActorCl& own, const qvk::CNVec2& from, const qvk::CNVec2& to) {
  CActorListCl* pList = own.GetList();
  if (pList == nullptr || pList->GetQuadTree() == nullptr) return false;
  // The search radius is twice the step: from (0, 0) to (3, 4) the step is 5 and the radius 10.
  const float fStep = std::hypot(to.x - from.x, to.y - from.y);
  CActorQuadTree::Ranked near;
  pList->GetQuadTree()->QueryCircleNearest(
      CActorQuadTree::MASK_SET0 | CActorQuadTree::MASK_SET1 | CActorQuadTree::MASK_SQUARE, from, 2.0f * fStep,
      near, 0);
  // A copy of the own shape is shifted to the new point, so the actor itself need not be moved for
  // the test.
  CValueRange moved = own.GetHitShape();
  moved.m_fCentreX = to.x;
  moved.m_fCentreY = to.y;
  CActorAccessorCl_HitActionOwnPC hit;
  for (const auto& [pOther, fDistance] : near) {
    if (pOther == &own || pOther->m_nRemoveCount != 0 || (pOther->m_dwServerFlags & 0x80u) != 0) continue;
    const bool bTouches = own.HitsActor(*pOther, 8.0f) ||
                          (moved.m_bValid && CValueRange::Overlaps(moved, pOther->GetHitShape(), 1.0f));
    // Touching alone is not enough: the hit accessor must also answer 1, otherwise the search goes
    // on with the next actor.
    if (bTouches && hit.Update(&own, pOther) == 1) return true;
  }
  return false;
}

}  // namespace

void ChooseWalkMotion(CActorCl& actor, bool bKeep) {
  actor.SetMotionClear(SelectMoveMotion(NodeWordUnder(actor), actor.GetCarryRole(), actor.m_nMotion,
                                        actor.IsDownOrSpent(), actor.IsMovingOrFollowingMover(),
                                        ShownSpeedMode(actor), bKeep, actor.GetStatus().m_dwLookId));
}

void TakeStanceOrStandUp(CActorCl& actor) {
  if (actor.IsInBattle()) {
    actor.SetMotionClear(22);
    FaceBattlePartner(actor);
  } else if (actor.m_byStandUp != 0) {
    // Reached only outside battle, so a stand-up that is pending during a battle keeps its mark
    // and is played by a later call.
    actor.SetMotion(10, false);
    actor.SnapShownGauges();
    actor.m_byStandUp = 0;
  }
}

void StepActorAlongRoute(CActorCl& actor, bool bGates) {
  CRouteMover& mover = *actor.GetMover();
  const qvk::CNVec2 from = mover.GetPos();
  mover.StepFrame();
  bool bArrived = !mover.IsMoving();
  // Tested after the mover's step but before SetWorldPosCarry, while the actor is still at the old
  // point.
  if (bGates && GateInTheWay(actor, from, mover.GetPos())) {
    qvk::CNVec2 stop;
    mover.Step(&stop);
    // Clearing this holds back the pending direction, motion, path and removal for this frame.
    bArrived = false;
  }
  actor.SetWorldPosCarry(mover.GetPos());
  int32_t nDir = static_cast<int32_t>(mover.GetDir());
  if (bArrived && actor.m_byPendingA != 0) {
    nDir = actor.m_nPendingA;
    actor.ClearPendingAction();
  }
  const CActorCl* pTarget = actor.GetTargetActor();
  // Facing the target overrides both the route's and the pending direction. It is skipped when
  // both share one non-zero carry state: 5 and 5 keep the direction, 0 and 0 or 5 and 6 turn the
  // actor.
  if (actor.m_nMoveModeB == 1 && pTarget != nullptr && pTarget != &actor &&
      (pTarget->m_dwCarryState == 0 || pTarget->m_dwCarryState != actor.m_dwCarryState))
    nDir = actor.GetDirTo(pTarget);
  actor.SetDirCarry(nDir, false);
  if (actor.m_nMotion != 24) ChooseWalkMotion(actor, false);
  // Comes after the walking motion is chosen, which would otherwise replace the pending one.
  if (bArrived && actor.m_byPendingB != 0) {
    actor.SetMotionArg(actor.m_nPendingB, actor.m_ushPendingBArg, true);
    actor.ClearPendingAction2();
  }
  // A new path that was applied ends the step here, so removal on arrival waits until a later
  // arrival has no path to follow.
  if (bArrived && actor.ApplyPendingPath()) return;
  if (bArrived && actor.m_byRemoveOnArrival != 0) actor.StartRemoval(60, true);
}
