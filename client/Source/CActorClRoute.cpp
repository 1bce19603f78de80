// The actor's routes: its path record, the pending path the server sent,
// trails of recent route points and footprints.
#include "CActorCl.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "PointHelpers.h"

#include <algorithm>
#include <cmath>

void CActorCl::ResetPath() {
  if (m_pSearcher != nullptr && m_pRoutePath != nullptr) m_pSearcher->ReleasePath(*m_pRoutePath);
}

// The mover is put back on the actor's own position, so that a later walk starts from where the
// actor stands.
void CActorCl::StopAndResync() {
  if (m_pMover == nullptr) return;
  m_pMover->Stop();
  m_pMover->SetPos(GetWorldPos());
  ResetPath();
}

// Stores its own copy, replacing any earlier path, so the caller's need not live on.
void CActorCl::StorePendingPath(const CWorldPath& path, int32_t nCounter) {
  m_pPendingPath = std::make_unique<CWorldPath>(path);
  m_nPendingPathCounter = nCounter;
}

// Even when it returns false, the walk has been stopped and the trails emptied, provided there is
// a mover.
bool CActorCl::ApplyPendingPath() {
  if (m_pMover == nullptr) return false;
  m_pMover->Stop();
  ClearTrails();
  // In mode 1 a path is applied only while its counter is 0. The first use raises it to 1, and the
  // next call is refused.
  if (m_pPendingPath == nullptr || (m_nMoveModeA == 1 && m_nPendingPathCounter != 0)) return false;
  m_pMover->SetPath(*m_pPendingPath);
  PushTrailPoints();
  m_pMover->SetSpeed(m_fMoveSpeed);
  m_byPendingA = 0;
  m_byPendingB = 0;
  // The counter stops at the largest 32-bit value instead of overflowing.
  if (m_nPendingPathCounter < 0x7FFFFFFF) ++m_nPendingPathCounter;
  return true;
}

void CActorCl::ClearTrails() {
  m_Trail1.clear();
  m_Trail2.clear();
}

// The two trails run in parallel, world points in one and the same points as lattice cells in the
// other, so every add, erase and clear must touch both.
void CActorCl::PushTrailPoints() {
  CFieldMapData* pMap = GetFieldMap();
  if (m_pMover == nullptr || pMap == nullptr) return;
  for (const qvk::CNVec2& point : m_pMover->GetPath().m_Points) {
    if (!m_Trail1.empty() && m_Trail1.back().x == point.x && m_Trail1.back().y == point.y) continue;
    // Tested before the push, so a trail holds at most kTrailMax + 1 points, the oldest going
    // first.
    if (m_Trail1.size() > kTrailMax) {
      m_Trail1.erase(m_Trail1.begin());
      m_Trail2.erase(m_Trail2.begin());
    }
    m_Trail1.push_back(point);
    m_Trail2.push_back(pMap->WorldToLattice(point));
  }
}

void CActorCl::StepFootprints() {
  CFieldMapData* pMap = GetFieldMap();
  if (pMap == nullptr) return;
  const POINT cell{m_nCellX, m_nCellY};
  if (!m_Footprints.empty()) {
    const qvk::CNVec2 a = pMap->LatticeToWorld(m_Footprints.back().m_Cell), b = pMap->LatticeToWorld(cell);
    // A new footprint needs more than 72 world units from the last one; the first has no such
    // test.
    if (std::hypot(a.x - b.x, a.y - b.y) <= 72.0f) return;
  }
  if (m_nMotion != 38 || m_nSpeedMode == 3) return;
  if (m_Footprints.size() > kFootprintMax) m_Footprints.erase(m_Footprints.begin());
  m_Footprints.push_back({GetDir(), m_nMotion, cell});
}

// A partial result counts as failure and is released, so a caller needing an answer at once passes
// ROUTE_FLAG_NO_SLICE. On a failed search pOut is untouched.
bool CActorCl::SearchWorldPath(POINT from, POINT to, uint32_t dwFlags, CWorldPath* pOut) {
  CFieldMapData* pMap = GetFieldMap();
  if (pMap == nullptr || m_pSearcher == nullptr) return false;
  ResetPath();
  const RouteSearchResult eResult = m_pSearcher->Search(*m_pRoutePath, from, to, nullptr, dwFlags);
  if (eResult != ROUTE_OK) {
    ResetPath();
    return false;
  }
  LatticePathToWorldPath(*pMap, pOut, *m_pRoutePath);
  ResetPath();
  if (pOut->m_Points.empty()) return false;
  pOut->Smooth(*pMap);
  return true;
}

// Replaces the walk by the given path or, if that is empty, by one searched from start to goal. A
// failed search returns -1 with the old walk already stopped and the trails empty.
int32_t CActorCl::SetPathFromRecord(POINT start, POINT goal, const qvk::CNVec2& onTheWay, int32_t nSpeedMode,
                                    float fMoveSpeed, uint8_t byRouteByte, int32_t nMoveModeA,
                                    const CWorldPath& path) {
  if (m_pMover == nullptr) return -1;
  m_pMover->Stop();
  ClearTrails();
  if (!path.m_Points.empty()) StorePendingPath(path, 1);
  else m_pPendingPath.reset();
  if (m_pPendingPath != nullptr) {
    m_pMover->SetPath(*m_pPendingPath);
  } else {
    CWorldPath found;
    if (!SearchWorldPath(start, goal, ROUTE_FLAG_NO_SLICE, &found)) {
      m_nRouteResult = -1;
      return -1;
    }
    m_pMover->SetPath(found);
  }
  PushTrailPoints();
  m_fMoveSpeed = ClampMoveSpeed(fMoveSpeed);
  m_pMover->SetSpeed(m_fMoveSpeed);
  SetMoveSpeedMode(nSpeedMode);
  m_nMoveModeA = nMoveModeA;
  const CWorldPath& walked = m_pMover->GetPath();
  if (!walked.m_Points.empty() && !IsSamePos2D(onTheWay, walked.m_Start)) {
    // The nearness radius grows with the speed but is at least 16. If the walk never comes that
    // near, m_nRouteResult becomes -2, yet the call goes on and returns 0.
    const float fNear = std::max(16.0f, CRouteMover::kMoveSpeed * m_fMoveSpeed * 120.0f);
    if (!m_pMover->AdvanceUntilNear(onTheWay, fNear)) m_nRouteResult = -2;
  }
  SetWorldPosCarry(m_pMover->GetPos());
  m_byPendingA = 0;
  m_byPendingB = 0;
  m_byRouteByte = byRouteByte;
  return 0;
}
