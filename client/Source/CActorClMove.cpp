// The actor's own walks: a route searched from where its walk can be picked
// up to a lattice point (over several frames when the search is sliced), the
// walk started on it and, for the own actor, the move request that tells
// the server.
#include "CActorCl.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "NetRequestSenders.h"
#include "PointHelpers.h"

namespace {

CMyCharaDataCl* OwnData() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr ? pContext->m_pMyCharaData : nullptr;
}

// A blocked goal gives way to the open point nearest toward it from the
// start, or to where a straight walk toward that point ends.
POINT OpenGoal(const CFieldMapData& map, CRouteSearcher& searcher, POINT start, POINT goal) {
  if (!map.IsBlocked(goal.x, goal.y)) return goal;
  const POINT open = map.FindOpenPointToward(start, goal);
  if (!map.IsBlocked(open.x, open.y)) return open;
  std::vector<POINT> walk;
  searcher.WalkStraight(start, open, nullptr, walk, 0);
  // With fewer than two points the straight walk offers no end to use, so the blocked point itself
  // is returned and the route search decides.
  return walk.size() >= 2 ? walk.back() : open;
}

}  // namespace

// Always false for other actors, since only the own one sends move requests. While it is true,
// neither a new walk nor a pending search goes on.
bool CActorCl::IsMoveRequestOutstanding() const {
  const CMyCharaDataCl* pOwnData = m_byOwn != 0 ? OwnData() : nullptr;
  return pOwnData != nullptr && pOwnData->m_MoveReq.GetPtr() != nullptr;
}

// Besides giving the start, a true result assures MoveFrom that the map, the mover and the
// searcher exist; MoveFrom does not test them again.
bool CActorCl::FindMoveStart(POINT* pStart) const {
  const CFieldMapData* pMap = GetFieldMap();
  if (pMap == nullptr || m_pMover == nullptr || m_pSearcher == nullptr || IsMoveRequestOutstanding())
    return false;
  // Where the walk in progress can be left: a lattice point ahead.
  CRouteMover ahead = *m_pMover;
  qvk::CNVec2 cut;
  ahead.Step(&cut);
  *pStart = pMap->WorldToLattice(cut);
  return true;
}

int32_t CActorCl::MoveTo(POINT goal, bool bCheckTarget, bool bKeepRun, bool bSearchFlag) {
  POINT start;
  if (!FindMoveStart(&start)) return -1;
  return MoveFrom(start, OpenGoal(*GetFieldMap(), *m_pSearcher, start, goal), bCheckTarget, bKeepRun,
                  bSearchFlag, bCheckTarget);
}

// Differs from MoveTo in taking the goal as given, even when blocked, and in always marking the
// request.
int32_t CActorCl::WalkEventRoute(POINT goal, bool bSearchFlag) {
  POINT start;
  if (!FindMoveStart(&start)) return -1;
  return MoveFrom(start, goal, false, false, bSearchFlag, true);
}

// Returns 0 when the walk has started or already leads to the goal, 1 when the search needs more
// frames, -2 when there is no path and -1 on other failures.
int32_t CActorCl::MoveFrom(POINT start, POINT goal, bool bCheckTarget, bool bKeepRun, bool bSearchFlag,
                           bool bMarked) {
  if (IsMoving() && IntPointEqual(m_pMover->GetLatticePos(), goal)) return 0;
  // Read before the mover is stepped, because the choice of speed below needs the state from
  // before this call.
  const bool bWasMoving = IsMoving();
  if (CMyCharaDataCl* pOwnData = m_byOwn != 0 ? OwnData() : nullptr) {
    // The position, cell and path index are recorded before the Step below moves the mover on.
    COwnMoveStateCl& back = pOwnData->m_MoveState;
    back.m_byActive = 1;
    back.m_nCellX = m_nCellX;
    back.m_nCellY = m_nCellY;
    back.m_dwDirection = static_cast<uint32_t>(GetDir());
    back.m_fX = m_pMover->GetPos().x;
    back.m_fY = m_pMover->GetPos().y;
    back.m_nWord = m_pMover->GetIndex();
  }
  ResetPath();
  qvk::CNVec2 cut;
  m_pMover->Step(&cut);
  // Kept in members because a sliced search ends in a later frame, and SendMoveRequest needs both
  // points then.
  m_MoveStart = GetWorldPos();
  m_MoveCut = cut;
  const uint32_t dwFlags = bSearchFlag ? uint32_t{ROUTE_FLAG_LIMIT_RECT} : 0u;
  RouteSearchResult eResult = m_pSearcher->Search(*m_pRoutePath, start, goal, &CFloorCl::kRouteRect, dwFlags);
  // Only a missing path earns the second try, with the straight-first flag added; a partial result
  // must stay as it is to be resumed.
  if (eResult == ROUTE_NO_PATH)
    eResult = m_pSearcher->Search(*m_pRoutePath, start, goal, &CFloorCl::kRouteRect,
                                  dwFlags | ROUTE_FLAG_STRAIGHT_FIRST);
  // Mode 2 is taken for a target check or a route longer than RunThreshold. A shorter route keeps
  // mode 2 only if it was in force and the actor was moving or asked to keep it; otherwise it is
  // 1.
  int32_t nMode = 1;
  if (bCheckTarget || LatticePolylineLength(*m_pRoutePath) > RunThreshold())
    nMode = 2;
  else if (bKeepRun || bWasMoving)
    nMode = m_nSpeedMode == 2 ? 2 : 1;
  return FinishMoveSearch(eResult, bCheckTarget, nMode, bMarked);
}

// Returns 0 also when no search is pending. With a request outstanding it gives -1 and leaves the
// search pending, so a later call can resume it.
int32_t CActorCl::ContinueMoveSearch() {
  if (m_pRoutePath == nullptr || m_pSearcher == nullptr || !m_pRoutePath->IsPending()) return 0;
  if (IsMoveRequestOutstanding()) return -1;
  const RouteSearchResult eResult = m_pSearcher->Resume(*m_pRoutePath);
  return FinishMoveSearch(eResult, false, LatticePolylineLength(*m_pRoutePath) > RunThreshold() ? 2 : 1,
                          false);
}

namespace {

// The own data keeps the own walk's route as found (0) and smoothed (1).
void KeepRouteCopy(CMyCharaDataCl* pOwnData, size_t nSlot, const CWorldPath& path) {
  if (pOwnData != nullptr && pOwnData->m_apRoutePaths[nSlot] != nullptr) *pOwnData->m_apRoutePaths[nSlot] = path;
}

}  // namespace

float CActorCl::RunThreshold() const {
  const CMyCharaDataCl* pOwnData = OwnData();
  return pOwnData != nullptr ? pOwnData->m_fRouteLimit : CMyCharaDataCl::kRouteLimitBase;
}

int32_t CActorCl::FinishMoveSearch(RouteSearchResult eResult, bool bCheckTarget, int32_t nSpeedMode,
                                   bool bMarked) {
  // The route record is not released here, as Resume goes on from it. Every other result releases
  // it before returning.
  if (eResult == ROUTE_PARTIAL) return 1;
  if (eResult != ROUTE_OK) {
    ResetPath();
    return eResult == ROUTE_NO_PATH ? -2 : -1;
  }
  CFieldMapData* pMap = GetFieldMap();
  CWorldPath path;
  LatticePathToWorldPath(*pMap, &path, *m_pRoutePath);
  // Read before ResetPath, which hands the record back to the searcher.
  const bool bConfined = (m_pRoutePath->m_dwFlags & ROUTE_FLAG_LIMIT_RECT) != 0;
  ResetPath();
  CMyCharaDataCl* pOwnData = m_byOwn != 0 ? OwnData() : nullptr;
  // Slot 0 has to be filled before Smooth, which changes the path in place.
  KeepRouteCopy(pOwnData, 0, path);
  path.Smooth(*pMap);
  KeepRouteCopy(pOwnData, 1, path);
  m_pMover->SetPath(path);
  PushTrailPoints();
  SetMoveSpeedMode(nSpeedMode);
  m_fMoveSpeed = GetCurMoveSpeed();
  m_pMover->SetSpeed(m_fMoveSpeed);
  if (m_byOwn != 0) SendMoveRequest(bCheckTarget, bMarked, bConfined);
  return 0;
}

void CActorCl::SendMoveRequest(bool bCheckTarget, bool bMarked, bool bConfined) {
  CMyCharaDataCl* pOwnData = OwnData();
  if (pOwnData == nullptr) return;
  // Counted up before sending, so each attempt carries a new number even if the send fails.
  ++pOwnData->m_dwMoveSequence;
  t_NetMoveActor moving;
  moving.m_qwId = m_qwUid;
  moving.m_dwFloorId = m_dwFloorId;
  // The goal is read back from the mover, so the path must be set before this call. Both
  // coordinates are cut to 16 bits and have to fit them.
  const POINT goal = m_pMover->GetLatticePos();
  moving.m_shGoalX = static_cast<int16_t>(goal.x);
  moving.m_shGoalY = static_cast<int16_t>(goal.y);
  moving.m_bySpeedMode = static_cast<uint8_t>(m_nSpeedMode);
  const float afCut[2] = {m_MoveCut.x, m_MoveCut.y}, afStart[2] = {m_MoveStart.x, m_MoveStart.y};
  if (NetSendMoveReq(moving, bMarked ? 1 : 0, bConfined, afCut, afStart,
                     static_cast<uint8_t>(m_pMover->GetDir()), &pOwnData->m_MoveReq,
                     pOwnData->m_dwMoveSequence))
    m_byMoveRequested = 1;
  m_byCheckTarget = bCheckTarget ? 1 : 0;
}
