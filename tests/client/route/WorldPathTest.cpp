// World paths: lengths, reversal, equality, paths made from search results
// and smoothing where straight lines are passable.
#include <gtest/gtest.h>

#include <cmath>

#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "CWorldPath.h"
#include "RouteReference.h"

namespace {

using fieldtest::MakeLattice;
using routetest::MakeWorldPath;
using Vec = qvk::CNVec2;

TEST(WorldPathTest, LengthsReversalAndEquality) {
  CWorldPath path = MakeWorldPath({{0.0f, 0.0f}, {3.0f, 4.0f}, {3.0f, 10.0f}});
  EXPECT_FLOAT_EQ(path.m_fLength, 11.0f);
  // The length runs from the start, whatever the first point is.
  path.m_Start = {0.0f, -5.0f};
  EXPECT_FLOAT_EQ(path.ComputeLength(), std::sqrt(9.0f + 81.0f) + 6.0f);
  CWorldPath reversed;
  reversed.AssignReversed(MakeWorldPath({{0.0f, 0.0f}, {3.0f, 4.0f}, {3.0f, 10.0f}}));
  EXPECT_EQ(reversed.m_Start.y, 10.0f);
  EXPECT_EQ(reversed.m_Goal.y, 0.0f);
  EXPECT_EQ(reversed.m_Points.front().y, 10.0f);
  EXPECT_FLOAT_EQ(reversed.m_fLength, 11.0f);
  CWorldPath copy;
  copy.Assign(reversed);
  EXPECT_TRUE(copy.IsEqual(reversed));
  copy.m_Points[1].x += 1.0f;
  EXPECT_FALSE(copy.IsEqual(reversed));
  EXPECT_FALSE(MakeWorldPath({{0.0f, 0.0f}, {1.0f, 0.0f}})
                   .IsEqual(MakeWorldPath({{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}})));
}

TEST(WorldPathTest, SearchResultsBecomeWorldPaths) {
  auto map = MakeLattice(std::vector<std::string>(6, std::string(8, '.')));
  CRoutePath route;
  EXPECT_EQ(LatticePolylineLength(route), 0.0f);
  route.m_ptResultStart = {0, 0};
  route.m_ptResultGoal = {3, 1};
  route.m_ResultPoints = {{0, 0}, {2, 0}, {3, 1}};
  EXPECT_FLOAT_EQ(LatticePolylineLength(route), 2.0f + std::sqrt(2.0f));
  CWorldPath path;
  LatticePathToWorldPath(*map, &path, route);
  ASSERT_EQ(path.m_Points.size(), 3u);
  // Even points at cell centres, odd ones at corners (cells of 64 x 32).
  EXPECT_EQ(path.m_Start.x, 32.0f);
  EXPECT_EQ(path.m_Start.y, 16.0f);
  EXPECT_EQ(path.m_Points[1].x, 96.0f);
  EXPECT_EQ(path.m_Goal.x, 128.0f);
  EXPECT_EQ(path.m_Goal.y, 32.0f);
  EXPECT_FLOAT_EQ(path.m_fLength, 64.0f + std::sqrt(32.0f * 32.0f + 16.0f * 16.0f));
}

TEST(WorldPathTest, SmoothingKeepsOnlyTheCornersThatBlockALine) {
  auto open = MakeLattice(std::vector<std::string>(6, std::string(8, '.')));
  CWorldPath straight = MakeWorldPath({{32.0f, 16.0f}, {96.0f, 16.0f}, {160.0f, 16.0f}, {224.0f, 48.0f}});
  EXPECT_TRUE(straight.Smooth(*open));
  ASSERT_EQ(straight.m_Points.size(), 2u);
  EXPECT_EQ(straight.m_Points[1].x, 224.0f);
  EXPECT_FLOAT_EQ(straight.m_fLength, std::sqrt(192.0f * 192.0f + 32.0f * 32.0f));
  // A point back on the anchor keeps the point before it.
  CWorldPath back = MakeWorldPath({{32.0f, 16.0f}, {96.0f, 16.0f}, {32.0f, 16.0f}, {32.0f, 80.0f}});
  back.Smooth(*open);
  ASSERT_EQ(back.m_Points.size(), 3u);
  EXPECT_EQ(back.m_Points[1].x, 96.0f);
  // Too short, or going nowhere: unchanged.
  CWorldPath two = MakeWorldPath({{32.0f, 16.0f}, {224.0f, 48.0f}});
  two.Smooth(*open);
  EXPECT_EQ(two.m_Points.size(), 2u);

  // A searched route round a wall: every smoothed leg is clear or one step
  // of the route, the ends stay, and the route gets no longer.
  auto walled = MakeLattice({"........", "....#...", "....#...", "....#...", "........"});
  CRouteSearcher searcher;
  searcher.Init(walled.get(), nullptr);
  CRoutePath route;
  ASSERT_EQ(searcher.Search(route, {2, 4}, {12, 4}, nullptr, ROUTE_FLAG_NO_SLICE), ROUTE_OK);
  CWorldPath path;
  LatticePathToWorldPath(*walled, &path, route);
  const float before = path.m_fLength;
  const std::vector<Vec> raw = path.m_Points;
  const size_t points = raw.size();
  path.Smooth(*walled);
  EXPECT_LT(path.m_Points.size(), points);
  EXPECT_GT(path.m_Points.size(), 2u) << "the wall keeps a corner";
  EXPECT_LE(path.m_fLength, before);
  EXPECT_EQ(path.m_Points.front().x, walled->LatticeToWorld({2, 4}).x);
  EXPECT_EQ(path.m_Points.back().x, walled->LatticeToWorld({12, 4}).x);
  const auto step = [&](const Vec& a, const Vec& b) {
    for (size_t k = 1; k < raw.size(); ++k)
      if (raw[k - 1].x == a.x && raw[k - 1].y == a.y && raw[k].x == b.x && raw[k].y == b.y) return true;
    return false;
  };
  for (size_t i = 1; i < path.m_Points.size(); ++i) {
    const Vec &a = path.m_Points[i - 1], &b = path.m_Points[i];
    EXPECT_TRUE(walled->IsLineClear(a, b) || step(a, b)) << i;
  }
}

}  // namespace
