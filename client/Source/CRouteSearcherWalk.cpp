// CRouteSearcher: the straight walk, which searches nothing and moves
// greedily toward the goal.
#include "CRouteSearcher.h"

#include "CFieldMapData.h"
#include "CRoutePath.h"
#include "IntRectHelpers.h"

#include <cmath>
#include <cstdlib>

namespace {

enum Kind : uint8_t { kDiagonal, kAlongX, kAlongY };

// The order in which the kinds are tried, by which of them can make two
// steps from the start (diagonal, x, y).
constexpr Kind kOrders[8][3] = {
    {kAlongX, kAlongY, kDiagonal},  // none
    {kAlongY, kAlongX, kDiagonal},  // y
    {kAlongX, kAlongY, kDiagonal},  // x
    {kAlongX, kAlongY, kDiagonal},  // x, y
    {kDiagonal, kAlongY, kAlongX},  // diagonal
    {kAlongY, kDiagonal, kAlongX},  // diagonal, y
    {kAlongX, kDiagonal, kAlongY},  // diagonal, x
    {kAlongX, kAlongY, kDiagonal},  // all
};

// Moving by d from c along an axis passes the goal coordinate g.
bool Overshoots(int64_t c, int64_t d, int64_t g) {
  return d > 0 ? c + d > g : c + d < g;
}

}  // namespace

bool CRouteSearcher::WalkStraight(POINT start, POINT goal, const RECT* pRect, std::vector<POINT>& out,
                                  uint32_t dwFlags) {
  RECT limit{};
  if ((dwFlags & ROUTE_FLAG_LIMIT_RECT) && pRect && !IntRectIsEmpty(*pRect)) {
    limit = *pRect;
    IntRectOffsetByPoint(limit, start);
  }
  const int32_t sx = goal.x < start.x ? -1 : 1, sy = goal.y < start.y ? -1 : 1;
  out.clear();
  out.push_back(start);
  const int64_t length = std::llabs(int64_t{goal.x} - start.x) + std::llabs(int64_t{goal.y} - start.y);
  // Off the lattice nothing can step (and nothing is computed near the ends of the range).
  if (length < 1 || !m_pMap || !m_pMap->IsLatticePoint(start.x, start.y))
    return start.x == goal.x && start.y == goal.y;

  const auto next = [&](Kind kind, POINT p) -> POINT {
    switch (kind) {
      case kDiagonal:
        return {p.x + sx, p.y + sy};
      case kAlongX:
        return {p.x + 2 * sx, p.y};
      default:
        return {p.x, p.y + 2 * sy};
    }
  };
  const auto allowed = [&](Kind kind, POINT p) {
    switch (kind) {
      case kDiagonal:
        return !Overshoots(p.x, sx, goal.x) && !Overshoots(p.y, sy, goal.y);
      case kAlongX:
        return !Overshoots(p.x, 2 * sx, goal.x);
      default:
        return !Overshoots(p.y, 2 * sy, goal.y);
    }
  };
  static constexpr Kind kShortOrder[3] = {kDiagonal, kAlongX, kAlongY};
  const Kind* order = kShortOrder;
  if (length >= 2) {
    const bool diagonal = CanStep(start, {start.x + 2 * sx, start.y + 2 * sy}, limit);
    const bool alongX = CanStep(start, next(kAlongX, start), limit);
    const bool alongY = CanStep(start, next(kAlongY, start), limit);
    order = kOrders[(diagonal ? 4 : 0) | (alongX ? 2 : 0) | (alongY ? 1 : 0)];
  }

  // Phase one: the first kind of the order that stays short of the goal.
  POINT cur = start;
  int64_t count = 0;
  for (bool moved = true; moved;) {
    moved = false;
    for (int k = 0; k < 3 && !moved; ++k) {
      const POINT to = next(order[k], cur);
      if (!allowed(order[k], cur) || !CanStep(cur, to, limit)) continue;
      out.push_back(to);
      cur = to;
      moved = true;
      if (++count >= length) return cur.x == goal.x && cur.y == goal.y;
    }
  }

  // Phase two: along one direction up to the goal's projection on it.
  POINT d{sx, sy};
  if (!CanStep(cur, {cur.x + sx, cur.y + sy}, limit)) {
    if (std::llabs(int64_t{goal.x} - cur.x) > std::llabs(int64_t{goal.y} - cur.y)) {
      if (CanStep(cur, {cur.x + sx, cur.y - sy}, limit)) d = {sx, -sy};
    } else if (CanStep(cur, {cur.x - sx, cur.y + sy}, limit)) {
      d = {-sx, sy};
    }
  }
  const float ux = static_cast<float>(d.x) / std::sqrt(2.0f), uy = static_cast<float>(d.y) / std::sqrt(2.0f);
  for (int64_t left = length - count; left > 0; --left) {
    const POINT to{cur.x + d.x, cur.y + d.y};
    const float along =
        static_cast<float>(int64_t{to.x} - goal.x) * ux + static_cast<float>(int64_t{to.y} - goal.y) * uy;
    if (along - 0.0001f > 0.0f || !CanStep(cur, to, limit)) break;
    out.push_back(to);
    cur = to;
  }
  return cur.x == goal.x && cur.y == goal.y;
}
