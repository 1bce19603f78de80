/*
 * Hands each new search to the first free searcher and a path already held back to its holder. The
 * limit rectangle is shared by the whole pool.
 */
#include "CRouteSearchPool.h"

#include "CRoutePath.h"

bool CRouteSearchPool::Init(CFieldMapData* pMap, const RECT* pRect, int32_t nCount) {
  m_rcLimit = pRect ? *pRect : RECT{};
  m_Searchers.clear();
  for (int32_t i = 0; i < nCount; ++i) {
    m_Searchers.push_back(std::make_unique<CRouteSearcher>());
    m_Searchers.back()->Init(pMap, &m_rcLimit);
  }
  return true;
}

RouteSearchResult CRouteSearchPool::Search(CRoutePath& path, POINT start, POINT goal, uint32_t dwFlags) {
  // A pending search can go on only here, because the nodes on its open list belong to this
  // searcher.
  if (path.m_pSearcher) return path.m_pSearcher->Search(path, start, goal, &m_rcLimit, dwFlags);
  CRouteSearcher* searcher = nullptr;
  for (const auto& s : m_Searchers) {
    if (s->IsFree()) {
      searcher = s.get();
      break;
    }
  }
  if (!searcher) return ROUTE_NO_FREE_SEARCHER;
  const RouteSearchResult result = searcher->Search(path, start, goal, &m_rcLimit, dwFlags);
  // A partial result keeps the path tied to its searcher for the next call. A found path has
  // normally let go already, so it leaves here too.
  if (result == ROUTE_PARTIAL || !path.m_pSearcher) return result;
  if (result == ROUTE_OK)
    path.m_pSearcher->DetachPath(path);
  else
    path.m_pSearcher->ReleasePath(path);
  return result;
}

bool CRouteSearchPool::WalkStraight(POINT start, POINT goal, const RECT* pRect, std::vector<POINT>& out,
                                    uint32_t dwFlags) {
  if (m_Searchers.empty()) return false;
  return m_Searchers.front()->WalkStraight(start, goal, pRect, out, dwFlags);
}
