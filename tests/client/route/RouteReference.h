// What the route tests check searches against: a plain Dijkstra search over
// the same lattice steps (the step bits of each node, free targets only),
// the cost and the validity of a found path, random walled maps, and a
// timer that moves the layer's test clock at every reading.
#pragma once

#include "CFieldMapData.h"
#include "CWorldPath.h"
#include "LatticeMaps.h"

#include <layer/clock.h>
#include <win32.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace routetest {

struct Step {
  RouteNodeAttr bit;
  int32_t dx, dy;
};
inline const Step kSteps[8] = {{0x0100, -2, 0},  {0x0200, 2, 0},  {0x0400, 0, -2}, {0x0800, 0, 2},
                               {0x1000, -1, -1}, {0x2000, 1, -1}, {0x4000, -1, 1}, {0x8000, 1, 1}};

inline float StepCost(int32_t dx, int32_t dy) {
  return dx != 0 && dy != 0 ? 1.4142135f : 2.0f;
}

// The least cost from start to goal; infinity when the goal cannot be reached.
inline double ShortestCost(const CFieldMapData& map, POINT start, POINT goal) {
  const int32_t w = map.GetLatticeWidth(), h = map.GetLatticeHeight();
  std::vector<double> cost(size_t(w) * size_t(h), std::numeric_limits<double>::infinity());
  using Entry = std::pair<double, int64_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  const auto at = [w](int32_t x, int32_t y) { return size_t(y) * size_t(w) + size_t(x); };
  cost[at(start.x, start.y)] = 0.0;
  open.push({0.0, int64_t{start.y} * w + start.x});
  while (!open.empty()) {
    const auto [c, key] = open.top();
    open.pop();
    const auto x = int32_t(key % w), y = int32_t(key / w);
    if (c > cost[at(x, y)]) continue;
    if (x == goal.x && y == goal.y) return c;
    const RouteNodeAttr attr = map.GetNodeAttr(x, y);
    for (const Step& s : kSteps) {
      const int32_t nx = x + s.dx, ny = y + s.dy;
      if (!(attr & s.bit) || map.IsBlocked(nx, ny)) continue;
      const double next = c + StepCost(s.dx, s.dy);
      if (next < cost[at(nx, ny)]) {
        cost[at(nx, ny)] = next;
        open.push({next, int64_t{ny} * w + nx});
      }
    }
  }
  return std::numeric_limits<double>::infinity();
}

// The cost of a path of lattice points; -1 when a step is not allowed
// (not a neighbour, no step bit, a blocked point).
inline double PathCost(const CFieldMapData& map, const std::vector<POINT>& points) {
  double total = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (map.IsBlocked(points[i].x, points[i].y)) return -1.0;
    if (i == 0) continue;
    const int32_t dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
    bool allowed = false;
    for (const Step& s : kSteps)
      allowed |= s.dx == dx && s.dy == dy && (map.GetNodeAttr(points[i - 1].x, points[i - 1].y) & s.bit);
    if (!allowed) return -1.0;
    total += StepCost(dx, dy);
  }
  return total;
}

// A map of w x h cells whose cells are blocked with the given chance.
inline std::vector<std::string> RandomRows(std::mt19937& random, int32_t w, int32_t h, double blocked) {
  std::bernoulli_distribution wall(blocked);
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
  for (std::string& row : rows)
    for (char& c : row) c = wall(random) ? '#' : '.';
  return rows;
}

// A free lattice point, drawn at random.
inline POINT RandomFreePoint(std::mt19937& random, const CFieldMapData& map) {
  for (;;) {
    const POINT p{int32_t(random() % uint32_t(map.GetLatticeWidth())),
                  int32_t(random() % uint32_t(map.GetLatticeHeight()))};
    if (map.IsLatticePoint(p.x, p.y) && !map.IsBlocked(p.x, p.y)) return p;
  }
}

// A world path through the points, from the first to the last.
inline CWorldPath MakeWorldPath(std::vector<qvk::CNVec2> points) {
  CWorldPath path;
  path.m_Points = std::move(points);
  path.m_Start = path.m_Points.front();
  path.m_Goal = path.m_Points.back();
  path.ComputeLength();
  return path;
}

// Timers for the searcher: each reading moves the test clock on.
template <uint32_t kStep>
DWORD SteppingTimer() {
  layer::AdvanceTestClock(kStep);
  return timeGetTime();
}

// The layer's test clock for the life of the object.
class TestClock {
 public:
  TestClock() {
    layer::UseTestClock(true);
    layer::SetTestClock(1000);
  }
  ~TestClock() { layer::UseTestClock(false); }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
};

}  // namespace routetest
