// The route search of a field map's lattice: an A* search whose heuristic
// (the octile distance to the goal) weighs five times, so that it heads
// for the goal and finds a good path, not always the shortest. A search is
// cut into time slices (8 ms, or 24 ms on request): when a slice runs out
// the search stops with ROUTE_PARTIAL and the next call goes on where it
// stopped; after 3,000 ms of searching on one request it gives up. A second,
// much cheaper walker heads straight for the goal and says how far it gets.
//
// Every actor owns one searcher; each floor's pool holds eight. The nodes of
// a search belong to the searcher, its open list to the path.
#pragma once

#include "CRouteNodeCache.h"
#include "RouteSearchResult.h"

#include <win32.h>

#include <cstdint>
#include <vector>

class CFieldMapData;
class CRoutePath;

class CRouteSearcher {
 public:
  static constexpr uint32_t kSliceMs = 8;
  static constexpr uint32_t kLongSliceMs = 24;
  static constexpr uint32_t kSearchLimitMs = 3000;
  static constexpr float kHeuristicWeight = 5.0f;

  // The millisecond timer slices are measured with; timeGetTime unless set.
  using Timer = DWORD (*)();

  CRouteSearcher();
  ~CRouteSearcher();
  CRouteSearcher(const CRouteSearcher&) = delete;
  CRouteSearcher& operator=(const CRouteSearcher&) = delete;

  // Stores the map (not owned) and the set-up rectangle (zero for null). True.
  bool Init(CFieldMapData* pMap, const RECT* pRect);
  // Searches from start to goal, or goes on with the path's pending search.
  // The rectangle is relative to the start and counts only with
  // ROUTE_FLAG_LIMIT_RECT.
  RouteSearchResult Search(CRoutePath& path, POINT start, POINT goal, const RECT* pRect, uint32_t dwFlags);
  // Search with the path's own start, goal, rectangle and flags.
  RouteSearchResult Resume(CRoutePath& path);
  // Frees the search state when this searcher holds the path's search, then
  // resets the path (its result is lost).
  void ReleasePath(CRoutePath& path);
  // As ReleasePath, but the result points and the done mark stay.
  void DetachPath(CRoutePath& path);
  // A step from one free lattice point to another is allowed by the
  // direction bit of its sign pair, whatever its length; the rectangle is
  // absolute, empty for no limit.
  bool CanStep(POINT from, POINT to, const RECT& rcLimit) const;
  // Walks greedily from the start toward the goal (no search) and lists the
  // points it reached, the start first; true when it ended on the goal. With
  // flags bit 0 the rectangle, moved to the start, limits the walk.
  bool WalkStraight(POINT start, POINT goal, const RECT* pRect, std::vector<POINT>& out, uint32_t dwFlags);

  // Free for the pool when no search holds it.
  bool IsFree() const { return m_dwActiveId == 0; }
  CFieldMapData* GetMap() const { return m_pMap; }
  const RECT& GetSetupRect() const { return m_rcSetup; }
  uint32_t GetCurrentId() const { return m_dwCurrentId; }
  size_t GetNodeCount() const { return m_Nodes.GetCount(); }
  void SetTimer(Timer pfnTimer) { m_pfnTimer = pfnTimer; }

 private:
  enum class Slice { kFound, kNotFound };

  bool Prepare(CRoutePath& path, POINT start, POINT goal, const RECT* pRect, uint32_t dwFlags);
  // Drops the nodes and forgets the search.
  void ClearSearch();
  // This searcher runs the path's search.
  bool Holds(const CRoutePath& path) const;
  Slice RunSlice(CRoutePath& path);
  // Expands the neighbours of a node; false when a node could not be made.
  bool Expand(CRoutePath& path, t_RouteSearchNode& node);
  void BuildResult(CRoutePath& path, const t_RouteSearchNode& goal, DWORD dwElapsed);
  // Path and searcher back to nothing after a give-up.
  void Abandon(CRoutePath& path);
  bool IsOpen(int32_t x, int32_t y) const;

  uint32_t m_dwCurrentId = 0;
  CRouteNodeCache m_Nodes;
  CFieldMapData* m_pMap = nullptr;
  DWORD m_dwSliceStart = 0;
  uint32_t m_dwIdCounter = 1;
  uint32_t m_dwActiveId = 0;  // the search that holds the searcher; 0 when free
  RECT m_rcSetup{};
  RECT m_rcLimit{};  // of the running search; empty when unlimited
  Timer m_pfnTimer;
};
