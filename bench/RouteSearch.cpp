// A route across a 255 x 255 lattice (128 x 128 cells) with walls and
// scattered blocks: the field's route searcher (time-sliced, as the game
// runs it, and in one call) beside a textbook A* written here on the same
// lattice, like for like: the same steps and costs and the same heuristic
// weighted by 5, with a binary heap of (f, point) entries and the scores in
// hash maps as the textbook has them, or in arrays over the whole lattice.
// The longest single call of the sliced search is reported as max_call_ms.
#include <benchmark/benchmark.h>

#include "CFieldMapData.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32_t kCells = 128;

struct Step {
  RouteNodeAttr bit;
  int32_t dx, dy;
  float cost;
};
constexpr Step kSteps[8] = {{NODE_STEP_LEFT, -2, 0, 2.0f},
                            {NODE_STEP_RIGHT, 2, 0, 2.0f},
                            {NODE_STEP_UP, 0, -2, 2.0f},
                            {NODE_STEP_DOWN, 0, 2, 2.0f},
                            {NODE_STEP_UP_LEFT, -1, -1, 1.4142135f},
                            {NODE_STEP_UP_RIGHT, 1, -1, 1.4142135f},
                            {NODE_STEP_DOWN_LEFT, -1, 1, 1.4142135f},
                            {NODE_STEP_DOWN_RIGHT, 1, 1, 1.4142135f}};

float Octile(int32_t dx, int32_t dy) {
  const float ax = float(std::abs(dx)), ay = float(std::abs(dy));
  return ax > ay ? (ax - ay) + ay * 1.4142135f : (ay - ax) + ax * 1.4142135f;
}

float H(int32_t x, int32_t y, POINT goal) {
  return 5.0f * Octile(goal.x - x, goal.y - y);
}

struct Field {
  Field() {
    map.Init(kCells, kCells, 64, 32, 0, 0, 0, -1, -1);
    std::mt19937 random(44);
    std::bernoulli_distribution scattered(0.2);
    for (int32_t y = 0; y < kCells; ++y)
      for (int32_t x = 0; x < kCells; ++x)
        if (scattered(random)) map.GetCell(x, y)->dwAttr = t_FieldCell::ATTR_BLOCKED;
    // Long walls with gaps force detours.
    for (int32_t k = 1; k < 4; ++k) {
      for (int32_t y = 0; y < kCells; ++y)
        if (y / 8 != (k * 5) % 16) map.GetCell(k * 32, y)->dwAttr = t_FieldCell::ATTR_BLOCKED;
      for (int32_t x = 0; x < kCells; ++x)
        if (x / 8 != (k * 7) % 16) map.GetCell(x, k * 32 - 10)->dwAttr = t_FieldCell::ATTR_BLOCKED;
    }
    map.FillLattice();
    map.BuildRegions();
    const uint32_t region = map.GetRegion(Reachable({128, 128}, 0xFFFF).x, Reachable({128, 128}, 0xFFFF).y);
    const POINT corners[4] = {Reachable({4, 4}, region), Reachable({250, 4}, region),
                              Reachable({4, 250}, region), Reachable({250, 250}, region)};
    for (const POINT& a : corners)
      for (const POINT& b : corners)
        if (a.x != b.x || a.y != b.y) pairs.push_back({a, b});
  }
  // The first open point of the region (any for 0xFFFF) along the diagonal from p to the centre.
  POINT Reachable(POINT p, uint32_t region) {
    for (;; p.x += p.x < 128 ? 2 : -2, p.y += p.y < 128 ? 2 : -2)
      if (!map.IsBlocked(p.x, p.y) && (region == 0xFFFF || map.GetRegion(p.x, p.y) == region)) return p;
  }

  CFieldMapData map;
  std::vector<std::pair<POINT, POINT>> pairs;
};

Field& TheField() {
  static Field* field = new Field;
  return *field;
}

// The textbook's search; the cost of the route found, or -1.
template <class Scores>
float TextbookAStar(const CFieldMapData& map, POINT start, POINT goal, Scores& scores) {
  struct Entry {
    float f;
    int64_t key;
    bool operator<(const Entry& o) const { return f > o.f; }
  };
  const int64_t w = map.GetLatticeWidth();
  std::priority_queue<Entry> open;
  scores.Clear();
  const int64_t startKey = start.y * w + start.x;
  scores.SetG(startKey, 0.0f, -1);
  open.push({H(start.x, start.y, goal), startKey});
  while (!open.empty()) {
    const Entry e = open.top();
    open.pop();
    if (scores.IsClosed(e.key)) continue;
    scores.Close(e.key);
    const auto x = int32_t(e.key % w), y = int32_t(e.key / w);
    const float g = scores.G(e.key);
    if (x == goal.x && y == goal.y) return g;
    const RouteNodeAttr attr = map.GetNodeAttr(x, y);
    for (const Step& s : kSteps) {
      const int32_t nx = x + s.dx, ny = y + s.dy;
      if (!(attr & s.bit) || map.IsBlocked(nx, ny)) continue;
      const int64_t key = ny * w + nx;
      const float ng = g + s.cost;
      if (scores.IsClosed(key) || ng >= scores.G(key)) continue;
      scores.SetG(key, ng, e.key);
      open.push({ng + H(nx, ny, goal), key});
    }
  }
  return -1.0f;
}

// Scores and the came-from links in hash maps, as the textbook writes them.
struct HashedScores {
  std::unordered_map<int64_t, float> g;
  std::unordered_map<int64_t, int64_t> from;
  std::unordered_set<int64_t> closed;
  void Clear() {
    g.clear();
    from.clear();
    closed.clear();
  }
  float G(int64_t k) const {
    const auto it = g.find(k);
    return it == g.end() ? std::numeric_limits<float>::infinity() : it->second;
  }
  void SetG(int64_t k, float v, int64_t f) {
    g[k] = v;
    from[k] = f;
  }
  bool IsClosed(int64_t k) const { return closed.count(k) != 0; }
  void Close(int64_t k) { closed.insert(k); }
};

// The same in arrays over the whole lattice.
struct ArrayScores {
  explicit ArrayScores(size_t n) : g(n), from(n), closed(n) {}
  std::vector<float> g;
  std::vector<int64_t> from;
  std::vector<uint8_t> closed;
  void Clear() {
    std::fill(g.begin(), g.end(), std::numeric_limits<float>::infinity());
    std::fill(closed.begin(), closed.end(), 0);
  }
  float G(int64_t k) const { return g[size_t(k)]; }
  void SetG(int64_t k, float v, int64_t f) {
    g[size_t(k)] = v;
    from[size_t(k)] = f;
  }
  bool IsClosed(int64_t k) const { return closed[size_t(k)] != 0; }
  void Close(int64_t k) { closed[size_t(k)] = 1; }
};

void RunSearcher(benchmark::State& state, uint32_t flags) {
  Field& field = TheField();
  CRouteSearcher searcher;
  searcher.Init(&field.map, nullptr);
  double longest = 0.0;
  size_t points = 0;
  for (auto _ : state) {
    for (const auto& [start, goal] : field.pairs) {
      CRoutePath path;
      for (RouteSearchResult r = ROUTE_PARTIAL; r == ROUTE_PARTIAL;) {
        const auto t0 = std::chrono::steady_clock::now();
        r = path.IsPending() ? searcher.Resume(path) : searcher.Search(path, start, goal, nullptr, flags);
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (r != ROUTE_OK && r != ROUTE_PARTIAL) state.SkipWithError("no route");
      }
      points += path.m_ResultPoints.size();
      benchmark::DoNotOptimize(path.m_ResultPoints.data());
    }
  }
  state.counters["max_call_ms"] = longest;
  state.counters["points"] = benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
}

void BM_RouteSearcherSliced(benchmark::State& state) {
  RunSearcher(state, 0);
}
void BM_RouteSearcherOneCall(benchmark::State& state) {
  RunSearcher(state, ROUTE_FLAG_NO_SLICE);
}

template <class Scores>
void RunTextbook(benchmark::State& state, Scores& scores) {
  Field& field = TheField();
  double cost = 0.0;
  for (auto _ : state) {
    for (const auto& [start, goal] : field.pairs) {
      const float c = TextbookAStar(field.map, start, goal, scores);
      if (c < 0.0f) state.SkipWithError("no route");
      cost += c;
    }
  }
  state.counters["cost"] = benchmark::Counter(cost, benchmark::Counter::kAvgIterations);
}

void BM_TextbookAStarHashed(benchmark::State& state) {
  HashedScores scores;
  RunTextbook(state, scores);
}
void BM_TextbookAStarArrays(benchmark::State& state) {
  const CFieldMapData& map = TheField().map;
  ArrayScores scores(size_t(map.GetLatticeWidth()) * size_t(map.GetLatticeHeight()));
  RunTextbook(state, scores);
}

BENCHMARK(BM_RouteSearcherSliced)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteSearcherOneCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextbookAStarHashed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextbookAStarArrays)->Unit(benchmark::kMicrosecond);

}  // namespace
