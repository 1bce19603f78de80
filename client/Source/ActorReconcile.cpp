/*
 * Brings shown actors onto what the server reports by giving their movers new routes, and jumps
 * them with Place where walking is impossible or unwanted. ApplyActorMoveBlock and
 * CatchUpActorToCell lay and time the route on a copy of the mover and store it back through
 * TakeCopy, so a failed search does not spoil the real walk. A move block without a usable route
 * falls back to CatchUpActorToCell, which in turn falls back to Place. The other entry points
 * change the real mover directly.
 */
#include "ActorReconcile.h"

#include "ActorRecord.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CFieldMapData.h"
#include "CGameContextCl.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "PointHelpers.h"

#include <Gam_CNTaskSys.h>

#include <algorithm>
#include <cmath>

namespace {

// World units per frame at speed factor 1; frame limits become distances through it.
constexpr float kBaseStep = CRouteMover::kMoveSpeed;

float Distance(const qvk::CNVec2& a, const qvk::CNVec2& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// One route step on a mover: a smoothed path from one lattice point to
// another is appended to (or joined into) the mover's route; false when no
// route was found. Equal points need no step.
bool RouteStep(CActorCl& actor, CRouteMover& mover, POINT from, POINT to) {
  if (IntPointEqual(from, to)) return true;
  CWorldPath path;
  if (!actor.SearchWorldPath(from, to, ROUTE_FLAG_NO_SLICE, &path)) return false;
  mover.SetPath(path);
  return true;
}

// Where a mover's walk can be picked up: the lattice point of its look-ahead.
POINT LookAheadPoint(CActorCl& actor, CRouteMover& mover) {
  qvk::CNVec2 ahead = mover.GetPos();
  mover.Step(&ahead);
  const CFieldMapData* pMap = actor.GetFieldMap();
  return pMap != nullptr ? pMap->WorldToLattice(ahead) : POINT{actor.m_nCellX, actor.m_nCellY};
}

// The actor must have a mover. Speed marks of an earlier catch-up are dropped, as they belong to
// the old walk's timing.
CRouteMover CopyMover(const CActorCl& actor, float fSpeed) {
  CRouteMover copy = *actor.GetMover();
  copy.ClearSpeedMarks();
  copy.SetSpeed(fSpeed);
  return copy;
}

// The mover takes the copy's walk; its trails follow.
void TakeCopy(CActorCl& actor, const CRouteMover& copy) {
  *actor.GetMover() = copy;
  actor.PushTrailPoints();
}

// Catch-up speed: the factor that covers in nFrames what the plain speed
// covers in nFrames + nExtra, at least the plain speed, at most 3.0.
float CatchUpSpeed(float fDistance, float fSpeed, int32_t nFrames, bool bBattle) {
  // Covering 90 base steps in 60 frames at plain speed 1 gives 90 / 1 / 60 = 1.5. Zero frames keep
  // the plain speed and avoid the division.
  float fNew = nFrames == 0 ? fSpeed : fDistance / kBaseStep / fSpeed / static_cast<float>(nFrames);
  // The upper bound rises with the plain speed because std::clamp needs ordered bounds: a plain
  // speed of 4 stays 4.
  fNew = std::clamp(fNew, fSpeed, std::max(fSpeed, 3.0f));
  if (bBattle && fSpeed <= 1.0f) fNew = std::max(fNew, fSpeed * 1.5f);
  return fNew;
}

// Jumps without a route. The mover takes its position from the actor's world point, so the cell
// has to be set first. Pending actions go because they were queued for the abandoned walk. An
// empty dir or motion leaves that part unchanged.
void Place(CActorCl& actor, POINT cell, std::optional<int32_t> dir, std::optional<t_ActorMotionArg> motion) {
  actor.GetMover()->Stop();
  actor.ClearTrails();
  actor.SetCellPosCarry(cell);
  actor.GetMover()->SetPos(actor.GetWorldPos());
  actor.ClearPendingAction();
  actor.ClearPendingAction2();
  if (dir) actor.SetDirCarry(*dir, false);
  if (motion) actor.SetMotionArg(motion->m_nMotion, motion->m_ushArg, false);
  actor.StopAndResync();
}

}  // namespace

void PlaceOnCell(CActorCl& actor, POINT cell, std::optional<int32_t> dir) {
  if (actor.GetMover() != nullptr) Place(actor, cell, dir, std::nullopt);
}

bool IsBattleMode() {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pTaskSys == nullptr ||
      pContext->m_pTaskSys->GetTaskCtrl() == nullptr)
    return false;
  return pContext->m_pTaskSys->GetTaskCtrl()->GetMode() == 10;
}

void SyncActorToServerPos(CActorCl*, CActorCl* pActor, const qvk::CNVec2& serverPos, POINT goalCell) {
  if (pActor == nullptr || pActor->GetMover() == nullptr || !pActor->IsMoving()) return;
  CRouteMover& mover = *pActor->GetMover();
  const float fSpeed = pActor->m_fMoveSpeed;
  // At speed 1 the limit is 60 base steps, at speed 0.5 it is 0.5 * 90 = 45.
  const float fLimit = kBaseStep * fSpeed * (fSpeed >= 1.0f ? 60.0f : 90.0f);
  if (Distance(pActor->GetWorldPos(), serverPos) < fLimit) return;
  // This is the cell where the route ends, read before Stop and ResetPath end that route.
  const POINT oldGoal = mover.GetLatticePos();
  mover.Stop();
  pActor->ResetPath();
  pActor->SetWorldPosCarry(serverPos);
  pActor->StopAndResync();
  POINT start = pActor->GetCellPos();
  // Two legs are joined: server point to reported goal, then on to the old goal. If the first
  // finds no route, the second is searched from the server point.
  if (IntPointNotEqual(start, goalCell) && RouteStep(*pActor, mover, start, goalCell)) {
    mover.SetSpeed(fSpeed);
    start = goalCell;
  }
  if (IntPointNotEqual(start, oldGoal) && RouteStep(*pActor, mover, start, oldGoal)) mover.SetSpeed(fSpeed);
  pActor->ClearTrails();
  pActor->PushTrailPoints();
}

void CatchUpActorToCell(CActorCl*, CActorCl* pActor, bool bPlaceAtOnce, POINT cell,
                        std::optional<int32_t> dir, std::optional<t_ActorMotionArg> motion) {
  if (pActor == nullptr || pActor->GetMover() == nullptr) return;
  CActorCl& actor = *pActor;
  // Tells which entry point handled the actor last: 1 here, 2 for a move block, 4 for a move
  // correction. A move block that falls back to this method ends with 1.
  actor.m_nRouteResult = 1;
  const bool bBattle = IsBattleMode();
  const bool bDown = actor.IsDownOrSpent();
  if (bPlaceAtOnce || bBattle || bDown || actor.m_fFade == 0.0f) {
    Place(actor, cell, dir, motion);
    return;
  }
  CRouteMover& mover = *actor.GetMover();
  if (IntPointNotEqual(mover.GetLatticePos(), cell)) {
    float fSpeed = actor.m_fMoveSpeed;
    const bool bSpedUp = (actor.m_dwKind == CActorCl::KIND_PC || actor.IsPartyNpc()) && actor.IsInBattle();
    if (bSpedUp && fSpeed <= 1.0f) fSpeed *= 1.5f;
    // Route and speed are tried on the copy, so the real mover is still unchanged if the walk
    // turns out impossible or too long.
    CRouteMover copy = CopyMover(actor, fSpeed);
    const POINT start = LookAheadPoint(actor, copy);
    if (IntPointNotEqual(start, cell) && RouteStep(actor, copy, start, cell) && copy.IsMoving()) {
      float fDistance = 0.0f, fNearest = 0.0f;
      int32_t nNearestFrame = 0;
      int32_t nFrames =
          copy.FramesUntilNear(copy.GetGoal(), kBaseStep * 5.0f, &fDistance, &fNearest, &nNearestFrame);
      // A negative count means the walk did not come within five base steps of its goal. -200 with
      // nearest frame 150 then counts as 150 and still passes the limit of 180.
      if (nFrames < 0) nFrames = std::min(-nFrames, nNearestFrame);
      if (nFrames <= 180) {
        const bool bInBattle = actor.IsInBattle();
        const bool bCatchUp = nFrames > 60 || bInBattle;
        // A walk of 150 frames is timed over its first 60; the speed mark brings back the plain
        // speed at the point predicted for that frame.
        nFrames = std::min(nFrames, 60);
        if (bCatchUp) {
          qvk::CNVec2 reached;
          float fCovered = 0.0f;
          copy.PredictPos(&reached, nFrames, &fCovered);
          copy.SetSpeed(CatchUpSpeed(fCovered, fSpeed, nFrames, bInBattle));
          copy.AddSpeedMark(reached, fSpeed);
        }
        TakeCopy(actor, copy);
        if (dir) actor.SetPendingAction(*dir);
        if (motion) actor.SetPendingAction2(motion->m_nMotion, motion->m_ushArg);
        return;
      }
    }
  }
  if (actor.IsMoving() && IntPointEqual(mover.GetLatticePos(), cell) && !bDown) {
    if (dir) actor.SetPendingAction(*dir);
    if (motion) actor.SetPendingAction2(motion->m_nMotion, motion->m_ushArg);
    return;
  }
  // Reached when no route was found, the walk would exceed 180 frames, or there is no walk left to
  // make.
  Place(actor, cell, dir, motion);
}

namespace {

// Which route the copy of the mover takes for a move block (see ApplyActorMoveBlock).
int32_t MoveBlockState(const CActorCl& actor, const t_ActorMoveBlock& b) {
  // Results: 0 keeps the walk, 1 and 3 go by the waypoint to the goal, 2 continues from the
  // waypoint to the goal, 4 and 5 head for the goal from the look-ahead point, 6 appends the goal
  // to the present route, 7 goes by the second waypoint.
  const CRouteMover& mover = *actor.GetMover();
  if (!mover.IsMoving()) return 3;
  const POINT g = mover.GetLatticePos();
  const bool bSameRoute = actor.m_byRouteByte == b.m_byRouteByte;
  if (b.m_Waypoint2.x >= 0) return IntPointNotEqual(g, b.m_Goal) || !bSameRoute ? 7 : 0;
  if (IntPointEqual(g, b.m_Goal) && bSameRoute) return 0;
  // With a changed route byte the waypoint is tested before the goal, so a route ending on a cell
  // that is both gives 2, and the copy still takes the new speed.
  if (IntPointEqual(g, b.m_Waypoint)) return 2;
  if (IntPointEqual(g, b.m_Goal)) return 0;
  switch (b.m_nMoveKind) {
    case 1:
    case 4:
      return 4;
    case 2:
      return 5;
    case 3:
      return 6;
    default:
      return 1;
  }
}

int32_t RouteCopy(CActorCl& actor, CRouteMover& copy, int32_t nState, const t_ActorMoveBlock& b) {
  switch (nState) {
    case 1:
    case 3:
      RouteStep(actor, copy, LookAheadPoint(actor, copy), b.m_Waypoint);
      break;
    case 6:
      RouteStep(actor, copy, copy.GetLatticePos(), b.m_Goal);
      break;
    case 7:
      RouteStep(actor, copy, LookAheadPoint(actor, copy), b.m_Waypoint2);
      RouteStep(actor, copy, copy.GetLatticePos(), b.m_Goal);
      break;
    case 4:
    case 5: {
      POINT start = LookAheadPoint(actor, copy);
      // State 5 goes by the record cell when the server point is over 120 frames of walking away:
      // 120 base steps at speed 1, 60 at 0.5.
      if (nState == 5 && Distance(b.m_ServerPos, copy.GetPos()) > kBaseStep * b.m_fMoveSpeed * 120.0f) {
        RouteStep(actor, copy, start, b.m_RecordCell);
        start = b.m_RecordCell;
      }
      if (!RouteStep(actor, copy, start, b.m_Goal)) nState = -1;
      break;
    }
    default:
      break;
  }
  return nState;
}

// Timing of the copy against the server point (step 9 of the move block).
void TimeCopy(CActorCl* pAddressed, CActorCl& actor, CRouteMover& copy, const t_ActorMoveBlock& b) {
  const float r = kBaseStep * 5.0f, fSpeed = b.m_fMoveSpeed;
  float fDistance = 0.0f, fNearest = 0.0f;
  int32_t nNearestFrame = 0;
  const int32_t nFrames = copy.FramesUntilNear(b.m_ServerPos, r, &fDistance, &fNearest, &nNearestFrame);
  bool bDropped = false;
  int32_t t = nFrames;
  if (nFrames < 0) {
    // The copy does not come near the server point, so the time is estimated from the straight
    // distance, or from an earlier pass within ten base steps. Over 60 frames the copy keeps its
    // speed.
    t = TruncFrames(Distance(actor.GetWorldPos(), b.m_ServerPos) / (kBaseStep * actor.m_fMoveSpeed));
    if (nNearestFrame < t && fNearest <= 2.0f * r) t = nNearestFrame;
    if (t > 60) {
      bDropped = true;
      t = std::min(-nFrames, nNearestFrame);
    }
  }
  // Both tests use the value before the cap: t = 300 is too far although it is cut to 120 next.
  const bool bLate = t > 60, bTooFar = t > 240;
  if (bLate && t > 120) t = 120;
  const bool bBattle = actor.IsInBattle();
  if (bDropped || (!bLate && !bBattle)) return;
  if (bTooFar) {
    copy.AdvanceUntilNear(b.m_ServerPos, r);
    return;
  }
  qvk::CNVec2 reached;
  float fCovered = 0.0f;
  copy.PredictPos(&reached, nNearestFrame + t, &fCovered);
  // With t = 90 and nearest frame 100, a walk covering 190 base steps at speed 1 gives 190 / 90 =
  // 2.11, which the cap cuts to 2.
  const float fNew = std::min(CatchUpSpeed(fCovered, fSpeed, t, bBattle), 2.0f * fSpeed);
  const CActorCl& centre = pAddressed != nullptr ? *pAddressed : actor;
  qvk::CNVec2 rcMin, rcMax;
  if (const CFieldMapData* pMap = actor.GetFieldMap())
    pMap->GetClampedRect(&rcMin, &rcMax, centre.GetWorldPos(), 480.00003f, 360.0f);
  const auto inside = [&](const qvk::CNVec2& p) {
    return rcMin.x <= p.x && p.x < rcMax.x && rcMin.y <= p.y && p.y < rcMax.y;
  };
  // With both points outside the rectangle around the centre the copy skips ahead along its route;
  // if either is inside, the gap is made up by speed.
  if (!inside(actor.GetWorldPos()) && !inside(b.m_ServerPos)) {
    copy.AdvanceUntilNear(b.m_ServerPos, r);
    return;
  }
  copy.SetSpeed(fNew);
  copy.AddSpeedMark(reached, fSpeed);
}

}  // namespace

void ApplyActorMoveBlock(CActorCl* pAddressed, CActorCl* pActor, bool bPlaceAtOnce,
                         const t_ActorMoveBlock& block) {
  if (pActor == nullptr || pActor->GetMover() == nullptr) return;
  CActorCl& actor = *pActor;
  t_ActorMoveBlock b = block;
  actor.m_nRouteResult = 2;
  b.m_fMoveSpeed = ClampMoveSpeed(b.m_fMoveSpeed);
  const bool bHadPending = actor.GetPendingPath() != nullptr;
  // A block without path points keeps a path that is already pending; with neither, the pending
  // path is cleared.
  if (!b.m_Path.m_Points.empty() || bHadPending)
    actor.StorePendingPath(b.m_Path.m_Points.empty() ? *actor.GetPendingPath() : b.m_Path, 0);
  else
    actor.ClearPendingPath();
  actor.SetMoveSpeedMode(b.m_nSpeedMode);
  actor.m_fMoveSpeed = b.m_fMoveSpeed;
  actor.m_nMoveModeA = b.m_nMoveModeA;
  actor.m_nMoveModeB = b.m_nMoveModeB;
  // Has to run before the mover is stopped and the new route byte is stored, because it compares
  // both with the block.
  int32_t nState = MoveBlockState(actor, b);
  if (bPlaceAtOnce || b.m_nMoveKind == 4) {
    actor.GetMover()->Stop();
    actor.ResetPath();
    actor.SetWorldPosCarry(b.m_ServerPos);
    actor.StopAndResync();
    nState = 4;
  }
  if (IsBattleMode() && nState != 0 && nState != 2) nState = 4;
  actor.m_byRouteByte = b.m_byRouteByte;
  if (nState == 0) return;
  CRouteMover copy = CopyMover(actor, b.m_fMoveSpeed);
  nState = RouteCopy(actor, copy, nState, b);
  if (actor.GetPendingPath() == nullptr) {
    // A failed waypoint is not final: the next step still tries the goal, and max(-1, 2) makes the
    // state 2 when that works.
    if (nState == 1 && !RouteStep(actor, copy, copy.GetLatticePos(), b.m_Waypoint)) nState = -1;
    if (nState <= 3)
      nState = RouteStep(actor, copy, copy.GetLatticePos(), b.m_Goal) ? std::max(nState, 2) : -1;
  } else if (nState < 4) {
    copy.SetPath(*actor.GetPendingPath());
  }
  if (nState < 1) {
    CatchUpActorToCell(pAddressed, &actor, false, b.m_RecordCell, std::nullopt, std::nullopt);
    return;
  }
  if (copy.IsMoving()) TimeCopy(pAddressed, actor, copy, b);
  TakeCopy(actor, copy);
}

void ApplyMoveCorrection(CActorCl* pActor, POINT goal, POINT current, int32_t nSpeedMode, float fMoveSpeed) {
  if (pActor == nullptr || pActor->GetMover() == nullptr || pActor->GetFieldMap() == nullptr) return;
  CActorCl& actor = *pActor;
  CRouteMover& mover = *actor.GetMover();
  actor.m_nRouteResult = 4;
  actor.SetMoveSpeedMode(nSpeedMode);
  actor.m_fMoveSpeed = fMoveSpeed;
  actor.m_nMoveModeA = actor.m_nMoveModeB = 0;
  actor.ClearPendingPath();
  if (IsBattleMode()) {
    Place(actor, current, std::nullopt, std::nullopt);
    return;
  }
  if (IntPointEqual(mover.GetLatticePos(), goal)) {
    mover.SetSpeed(fMoveSpeed);
    return;
  }
  const auto placeHere = [&] {
    Place(actor, current, std::nullopt, std::nullopt);
    mover.SetSpeed(fMoveSpeed);
  };
  // A faded-out actor is put on the server's cell and still routed to the goal below.
  if (actor.m_fFade == 0.0f) {
    placeHere();
  } else if (IntPointNotEqual(current, actor.GetCellPos())) {
    const CFieldMapData& map = *actor.GetFieldMap();
    const float d1 = Distance(actor.GetWorldPos(), map.LatticeToWorld(goal));
    const float d2 = Distance(actor.GetWorldPos(), map.LatticeToWorld(current));
    // Far behind where the server has it: catch up with that point first.
    if (d1 > d2 && d2 > 200.0f) {
      // With d2 = 250 and d1 = 400 the walk is led to the current cell and ends there for now;
      // with d2 = 150 it goes straight to the goal. Without a route the actor is placed and then
      // routed to the goal.
      if (RouteStep(actor, mover, LookAheadPoint(actor, mover), current)) {
        mover.SetSpeed(fMoveSpeed * 1.2f);
        actor.PushTrailPoints();
        return;
      }
      placeHere();
    }
  }
  if (RouteStep(actor, mover, LookAheadPoint(actor, mover), goal)) {
    mover.SetSpeed(fMoveSpeed);
    actor.PushTrailPoints();
  }
  actor.ClearPendingAction();
  actor.ClearPendingAction2();
}

void OnActorPositionList(CActorCl* pAddressed, const uint8_t* pMsg, size_t uSize) {
  if (pAddressed == nullptr || pAddressed->GetList() == nullptr) return;
  const ActorRecord msg(pMsg, uSize);
  const uint32_t dwCount = msg.U32(24);
  CActorListCl& list = *pAddressed->GetList();
  for (uint32_t i = 0; i < dwCount; ++i) {
    const size_t o = 28 + 16 * static_cast<size_t>(i);
    // Entry 2 starts at 28 + 16 * 2 = 60. Whatever the count says, the loop ends at the first
    // entry not wholly inside the message.
    if (!msg.Has(o, 16)) break;
    CActorCl* pActor = list.Find(msg.U64(o));
    const CFieldMapData* pMap = list.GetFieldMap();
    if (pActor == nullptr || pActor->GetMover() == nullptr || pMap == nullptr) continue;
    const qvk::CNVec2 point{msg.F32(o + 8), msg.F32(o + 12)};
    const POINT cell = pMap->WorldToLattice(point);
    if (pActor->m_nCellX == cell.x && pActor->m_nCellY == cell.y) continue;
    if (!pActor->IsMoving()) {
      pActor->SetWorldPosCarry(point);
      pActor->StopAndResync();
      continue;
    }
    CRouteMover& mover = *pActor->GetMover();
    // Kept before Stop so that the walk can go on from the corrected cell to the same goal.
    const POINT goal = mover.GetLatticePos();
    mover.Stop();
    pActor->ClearTrails();
    pActor->SetWorldPosCarry(point);
    pActor->StopAndResync();
    if (IntPointEqual(goal, cell)) continue;
    if (RouteStep(*pActor, mover, cell, goal)) {
      mover.SetSpeed(pActor->m_fMoveSpeed);
      pActor->PushTrailPoints();
    }
  }
}
