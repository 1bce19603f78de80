// The floor's pool of searchers: free searchers are taken and given back,
// pending searches keep theirs, and every busy searcher means no search.
#include <gtest/gtest.h>

#include <memory>

#include "CRoutePath.h"
#include "CRouteSearchPool.h"
#include "RouteReference.h"

namespace {

using namespace routetest;
using fieldtest::MakeLattice;

// Bounds are offsets from the start of each search, in lattice points: from (2, 2) the right edge
// lies at x = 28.
constexpr RECT kFloorRect{-26, -40, 26, 40};

std::unique_ptr<CFieldMapData> OpenMap() {
  std::vector<std::string> rows(30, std::string(40, '.'));
  // Cell column 20 is lattice x = 40. The wall leaves only rows 26 to 29 open, so a route from
  // west to east must go down to about y = 52 and back.
  for (int y = 0; y < 26; ++y) rows[size_t(y)][20] = '#';
  return MakeLattice(rows);
}

TEST(RouteSearchPoolTest, SearchersAreTakenAndGivenBack) {
  TestClock clock;
  auto map = OpenMap();
  CRouteSearchPool pool;
  ASSERT_TRUE(pool.Init(map.get(), &kFloorRect, 8));
  ASSERT_EQ(pool.GetCount(), 8);
  EXPECT_EQ(pool.GetSearcher(3)->GetMap(), map.get());
  EXPECT_EQ(pool.GetSearcher(3)->GetSetupRect().bottom, 40);
  // Many more searches than searchers: each one leaves its searcher free.
  for (int k = 0; k < 40; ++k) {
    CRoutePath path;
    // The goals run from x = 2 to x = 30, all west of the wall. No stepping timer is set, so each
    // search is expected to end in one call.
    ASSERT_EQ(pool.Search(path, {2, 2}, {2 + 2 * (k % 15), 30}, 0), ROUTE_OK) << k;
    EXPECT_EQ(path.m_pSearcher, nullptr);
    EXPECT_TRUE(path.IsDone());
  }
  CRoutePath blocked;
  EXPECT_EQ(pool.Search(blocked, {2, 2}, {40, 10}, 0), ROUTE_GOAL_BLOCKED);
  EXPECT_EQ(pool.Search(blocked, {2, 2}, {70, 2}, ROUTE_FLAG_LIMIT_RECT), ROUTE_NO_PATH)
      << "the floor's rectangle ends 26 points to the right";
  EXPECT_EQ(blocked.m_pSearcher, nullptr);
  for (int i = 0; i < pool.GetCount(); ++i) EXPECT_TRUE(pool.GetSearcher(i)->IsFree());
}

TEST(RouteSearchPoolTest, PendingSearchesKeepTheirSearchers) {
  TestClock clock;
  auto map = OpenMap();
  CRouteSearchPool pool;
  pool.Init(map.get(), nullptr, 8);
  // At 1 ms a reading, the long way round the wall cannot fit one slice, which is what leaves all
  // eight searches pending below.
  for (int i = 0; i < 8; ++i) pool.GetSearcher(i)->SetTimer(SteppingTimer<1>);
  std::vector<std::unique_ptr<CRoutePath>> paths;
  for (int i = 0; i < 8; ++i) {
    paths.push_back(std::make_unique<CRoutePath>());
    ASSERT_EQ(pool.Search(*paths.back(), {6, 4}, {70, 6 + 2 * i}, 0), ROUTE_PARTIAL);
    EXPECT_EQ(paths.back()->m_pSearcher, pool.GetSearcher(i));
  }
  CRoutePath ninth;
  // Even a goal two steps away is refused, because the pool does not take a searcher from a
  // pending path.
  EXPECT_EQ(pool.Search(ninth, {6, 4}, {10, 4}, 0), ROUTE_NO_FREE_SEARCHER);
  // The fifth path goes on with its own searcher until it is done.
  CRouteSearcher* const own = paths[4]->m_pSearcher;
  // The goal must be the fifth path's own, y = 6 + 2 * 4 = 14; another one would start the search
  // over.
  RouteSearchResult result = ROUTE_PARTIAL;
  while (result == ROUTE_PARTIAL) {
    EXPECT_EQ(paths[4]->m_pSearcher, own);
    result = pool.Search(*paths[4], {6, 4}, {70, 14}, 0);
  }
  ASSERT_EQ(result, ROUTE_OK);
  EXPECT_TRUE(own->IsFree());
  EXPECT_EQ(pool.Search(ninth, {6, 4}, {10, 4}, 0), ROUTE_OK) << "the freed searcher serves the next";
  ReleaseRoutePath(paths[0].get(), true);
  EXPECT_TRUE(pool.GetSearcher(0)->IsFree());
  pool.Release();
  EXPECT_EQ(pool.GetCount(), 0);
  std::vector<POINT> walk;
  EXPECT_FALSE(pool.WalkStraight({6, 4}, {10, 4}, nullptr, walk, 0));
}

}  // namespace
