// Route searches on written lattices: the order of the checks, routes
// compared with a plain Dijkstra search, the limit rectangle, time slices
// and the give-up on the test clock, and searches that change hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "RouteReference.h"

namespace {

using namespace routetest;
using fieldtest::MakeLattice;

// Order counts as well as the points: two routes of equal cost over different points are not the
// same here.
bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// The route of a search run to its end in one call.
std::vector<POINT> Reference(CFieldMapData& map, POINT start, POINT goal, uint32_t flags = 0) {
  // A searcher of its own keeps the one under test untouched, and no stepping timer is set on it.
  CRouteSearcher searcher;
  searcher.Init(&map, nullptr);
  CRoutePath path;
  // EXPECT and not ASSERT, since the fatal checks of gtest return without a value and so need a
  // void function.
  EXPECT_EQ(searcher.Search(path, start, goal, nullptr, flags | ROUTE_FLAG_NO_SLICE), ROUTE_OK);
  return path.m_ResultPoints;
}

// 40 x 30 cells with a long wall and a few blocks: searches across it need
// a few hundred nodes.
std::unique_ptr<CFieldMapData> WalledMap() {
  // Blocks lattice x = 40 for cell rows 0 to 25, and the cells 5 to 14 of row 12, which are x = 10
  // to 28 at y = 24.
  std::vector<std::string> rows(30, std::string(40, '.'));
  for (int y = 0; y < 26; ++y) rows[size_t(y)][20] = '#';
  for (int x = 5; x < 15; ++x) rows[12][size_t(x)] = '#';
  return MakeLattice(rows);
}
// Cells (3, 2) and (35, 3), on either side of the wall and near its top, so that the route has to
// run the whole wall down and up again.
constexpr POINT kWestStart{6, 4}, kEastGoal{70, 6};

TEST(RouteSearchTest, ChecksComeInTheirOrder) {
  // Init is never called on this one; the missing map is reported although the start and goal are
  // usable.
  CRouteSearcher noMap;
  CRoutePath path;
  EXPECT_EQ(noMap.Search(path, {0, 0}, {2, 0}, nullptr, 0), ROUTE_NO_MAP);
  // Cell (1, 1) is blocked: lattice point (2, 2).
  auto map = MakeLattice({".....", ".#..."});
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  struct Case {
    POINT start, goal;
    RouteSearchResult result;
  } cases[] = {
      {{1, 0}, {1, 0}, ROUTE_BAD_GOAL},      // a bad goal is named before a bad start
      {{0, 0}, {20, 0}, ROUTE_BAD_GOAL},     // outside the lattice
      {{1, 0}, {0, 0}, ROUTE_BAD_START},     // unequal parity
      {{-2, 0}, {0, 0}, ROUTE_BAD_START},    // outside
      {{2, 2}, {2, 2}, ROUTE_GOAL_BLOCKED},  // blocked comes before the same point
      {{0, 0}, {0, 0}, ROUTE_SAME_POINT},   {{0, 0}, {8, 2}, ROUTE_OK},
  };
  // One searcher serves all the cases, so a refused search that kept it busy would show in the
  // next checks as well as in its own.
  for (const Case& c : cases) {
    CRoutePath p;
    EXPECT_EQ(searcher.Search(p, c.start, c.goal, nullptr, ROUTE_FLAG_NO_SLICE), c.result)
        << c.start.x << "," << c.start.y << " -> " << c.goal.x << "," << c.goal.y;
    EXPECT_EQ(p.m_pSearcher, nullptr);
    EXPECT_TRUE(searcher.IsFree());
  }
}

// Random walled maps: a route exists exactly where Dijkstra finds one, it
// steps only as the nodes allow, and the weighted heuristic keeps it within
// five times the least cost.
TEST(RouteSearchTest, FindsAllowedRoutesWhereverDijkstraDoes) {
  TestClock clock;
  // A fixed seed draws the same maps and pairs at each run, so the map and pair number in a
  // failure message are enough to find it again.
  std::mt19937 random(4401);
  CRouteSearcher searcher;
  int found = 0, refused = 0;
  for (int m = 0; m < 30; ++m) {
    auto map = MakeLattice(RandomRows(random, 20, 14, 0.5));
    // The map lives for one round of the loop, so the searcher must be given the new one before it
    // searches again.
    searcher.Init(map.get(), nullptr);
    for (int k = 0; k < 10; ++k) {
      const POINT start = RandomFreePoint(random, *map), goal = RandomFreePoint(random, *map);
      // Equal points would give ROUTE_SAME_POINT, which is neither of the two results compared
      // here.
      if (start.x == goal.x && start.y == goal.y) continue;
      const double best = ShortestCost(*map, start, goal);
      CRoutePath path;
      const RouteSearchResult result = searcher.Search(path, start, goal, nullptr, 0);
      ASSERT_TRUE(searcher.IsFree());
      // Both points are free lattice points, so the checks on start and goal cannot refuse them
      // and ROUTE_NO_PATH is the one answer left.
      if (std::isinf(best)) {
        EXPECT_EQ(result, ROUTE_NO_PATH);
        EXPECT_FALSE(path.IsDone());
        ++refused;
        continue;
      }
      ASSERT_EQ(result, ROUTE_OK) << "map " << m << " pair " << k;
      ++found;
      const std::vector<POINT>& points = path.m_ResultPoints;
      ASSERT_GE(points.size(), 2u);
      EXPECT_TRUE(points.front().x == start.x && points.front().y == start.y);
      EXPECT_TRUE(points.back().x == goal.x && points.back().y == goal.y);
      EXPECT_TRUE(path.m_ptResultStart.x == start.x && path.m_ptResultGoal.y == goal.y);
      const double cost = PathCost(*map, points);
      // PathCost gives -1 for a step that is not allowed, while the least cost between two
      // different points is at least one diagonal, about 1.41. A forbidden step therefore fails
      // this bound.
      EXPECT_GE(cost, best - 1e-3) << "every step is allowed";
      EXPECT_LE(cost, 5.0 * best + 1e-3);
    }
  }
  // Of at most 300 pairs, enough must fall on each side; otherwise the test could pass without
  // having tried one of the two outcomes.
  EXPECT_GT(found, 100);
  EXPECT_GT(refused, 10);
}

TEST(RouteSearchTest, OpenGroundGivesTheShortestRoutes) {
  TestClock clock;
  auto map = MakeLattice(std::vector<std::string>(20, std::string(30, '.')));
  std::mt19937 random(4402);
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  for (int k = 0; k < 100; ++k) {
    const POINT start = RandomFreePoint(random, *map), goal = RandomFreePoint(random, *map);
    if (start.x == goal.x && start.y == goal.y) continue;
    CRoutePath path;
    ASSERT_EQ(searcher.Search(path, start, goal, nullptr, 0), ROUTE_OK);
    // With nothing in the way the weighted heuristic must cost nothing extra. From (0, 0) to (10,
    // 4), for example, the least is four diagonals and three steps along x: 4 * 1.414 + 3 * 2 =
    // 11.66.
    EXPECT_NEAR(PathCost(*map, path.m_ResultPoints), ShortestCost(*map, start, goal), 1e-3);
  }
}

TEST(RouteSearchTest, AStartWithoutStepsFindsNothing) {
  // Cell (2, 2) is open but every corner around it has three blocked cells.
  auto map = MakeLattice({".......", ".###...", ".#.#...", ".###...", "......."});
  // The high byte holds the eight step bits listed in kSteps. With all of them clear the point is
  // free but has no way out, so the search runs dry instead of being refused as a bad start.
  EXPECT_EQ(map->GetNodeAttr(4, 4) & 0xFF00, 0u);
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  CRoutePath path;
  EXPECT_EQ(searcher.Search(path, {4, 4}, {12, 0}, nullptr, ROUTE_FLAG_NO_SLICE), ROUTE_NO_PATH);
  EXPECT_TRUE(searcher.IsFree());
  EXPECT_EQ(path.m_pSearcher, nullptr);
}

TEST(RouteSearchTest, TheLimitRectangleKeepsTheSearchNearTheStart) {
  // A wall down column 10 with a gap at the bottom row.
  std::vector<std::string> rows(14, std::string(20, '.'));
  for (int y = 0; y < 13; ++y) rows[size_t(y)][10] = '#';
  auto map = MakeLattice(rows);
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  // Moved to the start, the rectangle spans x from 6 to 26 and y from -6 to 14. The goal across
  // the wall, at x = 24, lies inside it; only the gap at y = 26 is out of reach.
  const POINT start{16, 4}, across{24, 4}, near{16, 12};
  const RECT small{-10, -10, 10, 10};
  CRoutePath path;
  EXPECT_EQ(searcher.Search(path, start, across, &small, ROUTE_FLAG_LIMIT_RECT | ROUTE_FLAG_NO_SLICE),
            ROUTE_NO_PATH)
      << "the way round the wall leaves the rectangle";
  EXPECT_EQ(searcher.Search(path, start, across, &small, ROUTE_FLAG_NO_SLICE), ROUTE_OK)
      << "without the flag the rectangle does not count";
  // y grows downward, so the lowest point of the route is the one with the largest y.
  LONG lowest = 0;
  for (const POINT& p : path.m_ResultPoints) lowest = std::max(lowest, p.y);
  EXPECT_GE(lowest, 24) << "through the gap";
  ASSERT_EQ(searcher.Search(path, start, near, &small, ROUTE_FLAG_LIMIT_RECT | ROUTE_FLAG_NO_SLICE),
            ROUTE_OK);
  for (const POINT& p : path.m_ResultPoints) {
    // The left and top edges belong to the rectangle, the right and bottom ones do not: x = 6 is
    // allowed and x = 26 is not.
    EXPECT_GE(p.x, start.x - 10);
    EXPECT_LT(p.x, start.x + 10);
    EXPECT_GE(p.y, start.y - 10);
    EXPECT_LT(p.y, start.y + 10);
  }
}

// Every reading of the timer is 1 ms later, so each expanded node costs
// 1 ms: however the slices fall, a search that goes on where it stopped
// spends the same time in all.
TEST(RouteSearchTest, ASlicedSearchGoesOnWhereItStopped) {
  TestClock clock;
  auto map = WalledMap();
  const std::vector<POINT> reference = Reference(*map, kWestStart, kEastGoal);
  uint32_t total[2] = {};
  int partials[2] = {};
  for (int i = 0; i < 2; ++i) {
    const uint32_t flags = i == 0 ? 0u : uint32_t{ROUTE_FLAG_LONG_SLICE};
    const uint32_t slice = i == 0 ? 9 : 25;  // the first reading past 8 or 24 ms ends a slice
    CRouteSearcher searcher;
    searcher.Init(map.get(), nullptr);
    searcher.SetTimer(SteppingTimer<1>);
    CRoutePath path;
    RouteSearchResult result = searcher.Search(path, kWestStart, kEastGoal, nullptr, flags);
    while (result == ROUTE_PARTIAL) {
      ++partials[i];
      // The time adds up over the slices: 9, 18, 27 for the short ones and 25, 50, 75 for the long
      // ones.
      EXPECT_EQ(path.m_dwSearchTime, slice * uint32_t(partials[i]));
      EXPECT_TRUE(path.IsPending());
      EXPECT_FALSE(searcher.IsFree()) << "a pending search keeps its searcher";
      EXPECT_GT(searcher.GetNodeCount(), 0u);
      // Resume is handed only the path, which carries the start, goal and flags of the search.
      result = searcher.Resume(path);
    }
    ASSERT_EQ(result, ROUTE_OK);
    EXPECT_TRUE(SamePoints(path.m_ResultPoints, reference));
    EXPECT_TRUE(searcher.IsFree());
    EXPECT_EQ(searcher.GetNodeCount(), 0u);
    total[i] = path.m_dwSearchTime;
  }
  EXPECT_GT(partials[0], 10);
  // A long slice holds 25 / 9, about 2.8 times, as much as a short one. A search of 300 ms would
  // stop 33 times in short slices and 11 or 12 times in long ones.
  EXPECT_GT(partials[0], 2 * partials[1]);
  EXPECT_EQ(total[0], total[1]);
}

TEST(RouteSearchTest, ThreeSecondsOfSearchingGiveUp) {
  TestClock clock;
  auto map = WalledMap();
  // One reading already overruns the slice, so each call adds one timer step. At 100 ms, 29 calls
  // make 2900 and the 30th reaches 3000 and gives up; at 1000 the third call does. With 2999 the
  // first call is still below the limit, so a second one is needed.
  struct Case {
    DWORD (*timer)();
    int partials;
  } cases[] = {{SteppingTimer<100>, 29}, {SteppingTimer<1000>, 2}, {SteppingTimer<2999>, 1}};
  for (const Case& c : cases) {
    CRouteSearcher searcher;
    searcher.Init(map.get(), nullptr);
    searcher.SetTimer(c.timer);
    CRoutePath path;
    int partials = 0;
    RouteSearchResult result = searcher.Search(path, kWestStart, kEastGoal, nullptr, 0);
    for (; result == ROUTE_PARTIAL; result = searcher.Resume(path)) ++partials;
    EXPECT_EQ(result, ROUTE_NO_PATH);
    EXPECT_EQ(partials, c.partials);
    EXPECT_TRUE(searcher.IsFree());
    EXPECT_EQ(searcher.GetNodeCount(), 0u);
    EXPECT_EQ(path.m_pSearcher, nullptr);
    EXPECT_FALSE(path.IsPending());
  }
}

TEST(RouteSearchTest, NoContinueFailsWhenTheSliceRunsOutAndFreesTheSearcher) {
  TestClock clock;
  auto map = WalledMap();
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  searcher.SetTimer(SteppingTimer<1>);
  CRoutePath path;
  // Without the flag this same search would come back as ROUTE_PARTIAL and hold its searcher.
  EXPECT_EQ(searcher.Search(path, kWestStart, kEastGoal, nullptr, ROUTE_FLAG_NO_CONTINUE), ROUTE_NO_PATH);
  EXPECT_TRUE(searcher.IsFree());
  EXPECT_EQ(path.m_pSearcher, nullptr);
  EXPECT_EQ(searcher.Search(path, kWestStart, {10, 4}, nullptr, ROUTE_FLAG_NO_CONTINUE), ROUTE_OK)
      << "a search short enough for one slice";
}

TEST(RouteSearchTest, AnotherGoalWhilePendingStartsOver) {
  TestClock clock;
  auto map = WalledMap();
  const POINT otherGoal{70, 40};
  const std::vector<POINT> reference = Reference(*map, kWestStart, otherGoal);
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  searcher.SetTimer(SteppingTimer<1>);
  CRoutePath path;
  ASSERT_EQ(searcher.Search(path, kWestStart, kEastGoal, nullptr, 0), ROUTE_PARTIAL);
  // Kept to tell the two searches apart: a new goal must draw a new id even though path and
  // searcher stay the same.
  const uint32_t firstId = path.m_dwSearchId;
  ASSERT_EQ(searcher.Search(path, kWestStart, otherGoal, nullptr, 0), ROUTE_PARTIAL);
  EXPECT_NE(path.m_dwSearchId, firstId);
  EXPECT_EQ(path.m_dwSearchTime, 9u) << "the time of the first goal is not carried over";
  // Asking again with the same start and goal must go on with the pending search; if each call
  // started over, this loop would not end.
  RouteSearchResult result = ROUTE_PARTIAL;
  while (result == ROUTE_PARTIAL) result = searcher.Search(path, kWestStart, otherGoal, nullptr, 0);
  ASSERT_EQ(result, ROUTE_OK);
  EXPECT_TRUE(SamePoints(path.m_ResultPoints, reference));
}

TEST(RouteSearchTest, AnotherPathTakesThePendingSearcherOver) {
  TestClock clock;
  auto map = WalledMap();
  const std::vector<POINT> reference = Reference(*map, kWestStart, kEastGoal);
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  searcher.SetTimer(SteppingTimer<1>);
  CRoutePath first, second;
  ASSERT_EQ(searcher.Search(first, kWestStart, kEastGoal, nullptr, 0), ROUTE_PARTIAL);
  // The searcher itself does not refuse a second path while one is pending. This search runs to
  // its end in one call, so the searcher is free when the first path returns.
  ASSERT_EQ(searcher.Search(second, {10, 10}, {30, 10}, nullptr, ROUTE_FLAG_NO_SLICE), ROUTE_OK);
  EXPECT_TRUE(searcher.IsFree());
  // The nodes of the first search are gone by now, so the path has to be searched again from its
  // start, and must still end on the same route.
  RouteSearchResult result = searcher.Resume(first);
  while (result == ROUTE_PARTIAL) result = searcher.Resume(first);
  ASSERT_EQ(result, ROUTE_OK) << "the first path starts afresh";
  EXPECT_TRUE(SamePoints(first.m_ResultPoints, reference));
  // Releasing the done path later touches nothing of the searcher.
  CRoutePath third;
  // The first path is done and no longer holds the searcher, so releasing it must not stop the
  // third path's pending search.
  ASSERT_EQ(searcher.Search(third, kWestStart, kEastGoal, nullptr, 0), ROUTE_PARTIAL);
  ReleaseRoutePath(&first, true);
  EXPECT_FALSE(searcher.IsFree()) << "the third path still holds it";
  ReleaseRoutePath(&third, false);
  EXPECT_TRUE(searcher.IsFree());
  EXPECT_EQ(third.m_pSearcher, nullptr);
  ReleaseRoutePath(nullptr, true);
}

TEST(RouteSearchTest, StraightFirstSearchesToWhereTheWalkEnds) {
  // A wall across row 3 with two posts above it; the goal lies behind it.
  auto map =
      MakeLattice({"..........", "..........", "...#.#....", "..#####...", "..........", ".........."});
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  // The start stands in the column between the posts at x = 6 and x = 10. The wall fills y = 6
  // from x = 4 to x = 12, so the greedy walk runs into the pocket and cannot get out.
  const POINT start{8, 0}, goal{8, 10};
  std::vector<POINT> walk;
  EXPECT_FALSE(searcher.WalkStraight(start, goal, nullptr, walk, 0));
  ASSERT_GE(walk.size(), 2u);
  CRoutePath path;
  // The end of the walk takes the place of the goal, so ROUTE_OK here means that point was
  // reached, and the path's result goal names it too.
  ASSERT_EQ(searcher.Search(path, start, goal, nullptr, ROUTE_FLAG_STRAIGHT_FIRST | ROUTE_FLAG_NO_SLICE),
            ROUTE_OK);
  EXPECT_EQ(path.m_ResultPoints.back().x, walk.back().x);
  EXPECT_EQ(path.m_ResultPoints.back().y, walk.back().y);
  EXPECT_LT(walk.back().y, 6) << "it ends before the wall, not on the goal";
  EXPECT_EQ(path.m_ptResultGoal.y, walk.back().y);

  // Up against the wall, no step toward the goal is possible.
  EXPECT_EQ(searcher.Search(path, {8, 4}, goal, nullptr, ROUTE_FLAG_STRAIGHT_FIRST | ROUTE_FLAG_NO_SLICE),
            ROUTE_NO_PATH);
  EXPECT_TRUE(searcher.IsFree());
  // The same start without the flag: the search may first move away from the goal, up out of the
  // pocket, which the greedy walk does not do.
  EXPECT_EQ(searcher.Search(path, {8, 4}, goal, nullptr, ROUTE_FLAG_NO_SLICE), ROUTE_OK)
      << "a plain search goes round";
}

}  // namespace
