// A floor's searchers for one-off searches (the receive code's moves, event
// walks): a search takes the first free searcher, or goes on with the one
// that holds the path's pending search. The floors use eight searchers and
// the limit {-26, -40, 26, 40} around the start.
#pragma once

#include "CRouteSearcher.h"

#include <memory>
#include <vector>

class CRouteSearchPool {
 public:
  // Stores the rectangle (zero for null) and makes exactly n searchers on
  // the map with it. True.
  bool Init(CFieldMapData* pMap, const RECT* pRect, int32_t nCount);
  // Searches with the pool's rectangle as the limit (with ROUTE_FLAG_LIMIT_RECT).
  // A found path is detached; a failed one released; a partial one keeps its searcher.
  RouteSearchResult Search(CRoutePath& path, POINT start, POINT goal, uint32_t dwFlags);
  // The straight walk of the first searcher; false without searchers.
  bool WalkStraight(POINT start, POINT goal, const RECT* pRect, std::vector<POINT>& out, uint32_t dwFlags);
  // Destroys the searchers.
  void Release() { m_Searchers.clear(); }

  int32_t GetCount() const { return static_cast<int32_t>(m_Searchers.size()); }
  CRouteSearcher* GetSearcher(int32_t i) const { return m_Searchers[static_cast<size_t>(i)].get(); }
  const RECT& GetRect() const { return m_rcLimit; }

 private:
  std::vector<std::unique_ptr<CRouteSearcher>> m_Searchers;
  RECT m_rcLimit{};
};
