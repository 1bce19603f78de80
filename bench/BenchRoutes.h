// Routes for the benchmarks' walkers, as the server's moves would give them:
// from where a walker stands to a random open lattice point of a rectangle,
// searched to the end in one call.
#pragma once

#include "CActorCl.h"
#include "CFieldMapData.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CWorldPath.h"

#include <random>

class BenchRoutes {
 public:
  explicit BenchRoutes(uint32_t seed) : m_rng(seed) {}

  // The lattice points from lo to hi (exclusive) of the map.
  void SetArea(const CFieldMapData* pMap, POINT lo, POINT hi) {
    m_pMap = pMap;
    m_lo = lo;
    m_hi = hi;
  }
  POINT RandomPoint() {
    for (;;) {
      const int32_t y = m_lo.y + static_cast<int32_t>(m_rng() % static_cast<uint32_t>(m_hi.y - m_lo.y));
      int32_t x = m_lo.x + static_cast<int32_t>(m_rng() % static_cast<uint32_t>(m_hi.x - m_lo.x));
      if ((x ^ y) & 1) ++x;
      if (!m_pMap->IsBlocked(x, y)) return {x, y};
    }
  }
  void Route(CActorCl& actor) {
    CWorldPath path;
    if (actor.SearchWorldPath(actor.GetCellPos(), RandomPoint(), ROUTE_FLAG_NO_SLICE, &path))
      actor.GetMover()->SetPath(path);
  }

 private:
  std::mt19937 m_rng;
  const CFieldMapData* m_pMap = nullptr;
  POINT m_lo{}, m_hi{};
};
