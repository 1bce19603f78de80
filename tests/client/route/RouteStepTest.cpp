// The step test and the straight walk of the route searcher.
#include <gtest/gtest.h>

#include <string>

#include "CRoutePath.h"
#include "CRouteSearchPool.h"
#include "CRouteSearcher.h"
#include "RouteReference.h"

namespace {

using fieldtest::MakeLattice;

std::string Points(const std::vector<POINT>& points) {
  std::string out;
  for (const POINT& p : points) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return out;
}

TEST(RouteStepTest, StepsFollowTheDirectionBitsOfTheirSigns) {
  // Cell (2, 1) blocked: lattice point (4, 2); corners around it stay open.
  auto map = MakeLattice({"......", "..#...", "......", "......"});
  CRouteSearcher searcher;
  searcher.Init(map.get(), nullptr);
  const RECT none{}, around{0, 0, 6, 6};
  struct Case {
    POINT from, to;
    const RECT& rect;
    bool allowed;
  } cases[] = {
      {{0, 0}, {0, 0}, none, true},     // standing still
      {{0, 0}, {10, 0}, none, true},    // any length along a set direction
      {{0, 0}, {9, 5}, none, true},     // any diagonal-ish move down and right
      {{0, 0}, {4, 2}, none, false},    // a blocked target
      {{4, 2}, {6, 2}, none, false},    // a blocked start
      {{4, 2}, {4, 2}, none, false},    // a blocked start, even standing still
      {{0, 0}, {1, 0}, none, false},    // not a lattice point
      {{0, 0}, {0, -2}, none, false},   // outside: no step up from the top row
      {{6, 0}, {0, 0}, none, true},     // left
      {{0, 0}, {8, 2}, around, false},  // the target outside the rectangle
      {{0, 0}, {2, 2}, around, true},  {{8, 0}, {2, 2}, around, false},  // the start outside the rectangle
  };
  for (const Case& c : cases)
    EXPECT_EQ(searcher.CanStep(c.from, c.to, c.rect), c.allowed)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  // A node left of the blocked point has no step to the right.
  EXPECT_FALSE(searcher.CanStep({2, 2}, {6, 2}, none));
  EXPECT_TRUE(searcher.CanStep({2, 2}, {3, 3}, none));
}

TEST(RouteStepTest, TheStraightWalkMovesGreedily) {
  auto open = MakeLattice({"........", "........", "........", "........", "........"});
  auto walled = MakeLattice({"........", "........", "..####..", "........", "........"});
  const RECT small{-3, -3, 3, 3};
  struct Case {
    const CFieldMapData* map;
    POINT start, goal;
    const RECT* rect;
    uint32_t flags;
    bool reached;
    const char* points;
  } cases[] = {
      // Along x first, then along y: every kind can make two steps from the start.
      {open.get(), {2, 2}, {10, 6}, nullptr, 0, true, "(2,2)(4,2)(6,2)(8,2)(10,2)(10,4)(10,6)"},
      // Left and up: the signs turn.
      {open.get(), {10, 6}, {4, 2}, nullptr, 0, true, "(10,6)(8,6)(6,6)(4,6)(4,4)(4,2)"},
      // The start itself.
      {open.get(), {4, 4}, {4, 4}, nullptr, 0, true, "(4,4)"},
      // An odd goal is reached by a diagonal step at the end.
      {open.get(), {0, 0}, {3, 1}, nullptr, 0, true, "(0,0)(2,0)(3,1)"},
      // The wall refuses y; the walk turns down the diagonal toward the
      // goal's projection and stops at the wall.
      {walled.get(), {6, 0}, {6, 8}, nullptr, 0, false, "(6,0)(6,2)(7,3)"},
      // The rectangle (moved to the start) stops the walk at its edge.
      {open.get(), {2, 2}, {10, 2}, &small, ROUTE_FLAG_LIMIT_RECT, false, "(2,2)(4,2)"},
      // Without the flag the rectangle does not count.
      {open.get(), {2, 2}, {10, 2}, &small, 0, true, "(2,2)(4,2)(6,2)(8,2)(10,2)"},
  };
  for (const Case& c : cases) {
    CRouteSearcher searcher;
    searcher.Init(const_cast<CFieldMapData*>(c.map), nullptr);
    std::vector<POINT> out{{99, 99}};
    EXPECT_EQ(searcher.WalkStraight(c.start, c.goal, c.rect, out, c.flags), c.reached) << c.points;
    EXPECT_EQ(Points(out), c.points);
  }
  CRouteSearchPool pool;
  pool.Init(open.get(), nullptr, 2);
  std::vector<POINT> out;
  EXPECT_TRUE(pool.WalkStraight({2, 2}, {10, 6}, nullptr, out, 0));
  EXPECT_EQ(out.size(), 7u);
}

}  // namespace
