/*
 * Returns a route request to idle, after its searcher has dropped the search.
 */
#include "CRoutePath.h"

#include "CRouteSearcher.h"

void CRoutePath::Reset(bool bFreeStorage) {
  m_OpenList.clear();
  if (bFreeStorage) m_OpenList.shrink_to_fit();
  m_dwSearchId = 0;
  m_byDone = m_byPending = 0;
  m_byFresh = 1;
  std::vector<POINT>().swap(m_ResultPoints);
  m_pSearcher = nullptr;
}

void ReleaseRoutePath(CRoutePath* pPath, bool bFreeStorage) {
  if (!pPath) return;
  // Runs before Reset, which forgets the searcher.
  if (pPath->m_pSearcher) pPath->m_pSearcher->ReleasePath(*pPath);
  pPath->Reset(bFreeStorage);
}
