// One route request and its result: the start, goal, limit and flags a
// searcher works on, the open list of a search in progress (a binary heap
// with the smallest f on top) and, once found, the lattice points from the
// start to the goal. A path is idle (no searcher), searching (a searcher
// holds its search; pending after a slice ran out) or done (result present).
#pragma once

#include <win32.h>

#include <cstdint>
#include <vector>

class CRouteSearcher;
struct t_RouteSearchNode;

enum RoutePathFlag : uint32_t {
  ROUTE_FLAG_LIMIT_RECT = 0x01,      // confine the search to the rectangle moved to the start
  ROUTE_FLAG_STRAIGHT_FIRST = 0x02,  // walk straight toward the goal, then search to where the walk ended
  ROUTE_FLAG_NO_CONTINUE = 0x04,     // a search that runs out of its slice fails
  ROUTE_FLAG_LONG_SLICE = 0x08,      // slices of 24 ms instead of 8 ms
  ROUTE_FLAG_NO_SLICE = 0x10,        // the search runs to its end in one call
};

class CRoutePath {
 public:
  CRoutePath() = default;
  CRoutePath(const CRoutePath&) = delete;
  CRoutePath& operator=(const CRoutePath&) = delete;

  // Back to idle and fresh: open list emptied (its storage freed with
  // bFreeStorage), search id 0, no result, no searcher.
  void Reset(bool bFreeStorage);

  // The result part read by the world paths and the actors.
  bool IsDone() const { return m_byDone != 0; }
  bool IsPending() const { return m_byPending != 0; }
  const std::vector<POINT>& GetResultPoints() const { return m_ResultPoints; }

  CRouteSearcher* m_pSearcher = nullptr;  // holds this path's search; null when none
  uint32_t m_dwSearchId = 0;
  std::vector<t_RouteSearchNode*> m_OpenList;  // nodes of the searcher
  uint32_t m_dwFlags = 0;
  RECT m_rcRelative{};  // the limit as given, relative to the start
  RECT m_rcAbsolute{};  // moved by the start; all zero without a limit
  POINT m_ptStart{};
  POINT m_ptGoal{};
  uint8_t m_byDone = 0;
  uint8_t m_byPending = 0;
  uint8_t m_byFresh = 1;  // the start node is not on the open list yet
  POINT m_ptResultStart{};
  POINT m_ptResultGoal{};
  std::vector<POINT> m_ResultPoints;  // start to goal, both included
  uint32_t m_dwSearchTime = 0;        // milliseconds spent on this request
};

// Nothing for null; else the path's searcher lets it go (or, without one,
// the path is reset).
void ReleaseRoutePath(CRoutePath* pPath, bool bFreeStorage);
