// CFieldMapData: the route lattice, its node attributes and the geometry
// tests on it.
#include "CFieldMapData.h"

#include <Sys_CNEtc.h>

#include <algorithm>
#include <cmath>

namespace {

// The eight neighbours of a lattice point.
constexpr POINT kNeighbours[8] = {{-2, 0}, {2, 0}, {0, -2}, {0, 2}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The low bit is compared instead of x % 2, because for negative odd values % gives -1 while the
// mask still gives 1.
bool SameParity(int32_t x, int32_t y) {
  return (x & 1) == (y & 1);
}

}  // namespace

bool CFieldMapData::IsLatticePoint(int32_t lx, int32_t ly) const {
  return lx >= 0 && ly >= 0 && lx < m_nLatticeWidth && ly < m_nLatticeHeight && SameParity(lx, ly);
}

// A lattice row holds m_nGridWidth nodes, since valid points in it lie two apart. With a grid
// width of 10, point (3, 1) gives 10 * 1 + 3 / 2 = 11. A point off the lattice or of mixed parity
// gives -1, which callers must test before indexing.
int32_t CFieldMapData::NodeIndex(int32_t lx, int32_t ly) const {
  return IsLatticePoint(lx, ly) ? m_nGridWidth * ly + lx / 2 : -1;
}

const t_RouteNode* CFieldMapData::Node(int32_t lx, int32_t ly) const {
  const int32_t index = NodeIndex(lx, ly);
  return index < 0 ? nullptr : &m_Nodes[static_cast<size_t>(index)];
}

bool CFieldMapData::IsBlocked(int32_t lx, int32_t ly) const {
  return (GetNodeAttr(lx, ly) & NODE_BLOCKED_MASK) != 0;
}

// Anything that is not a lattice point reads as blocked, so neighbour tests such as those in
// UpdateStepBits need no border checks of their own.
RouteNodeAttr CFieldMapData::GetNodeAttr(int32_t lx, int32_t ly) const {
  const t_RouteNode* node = Node(lx, ly);
  return node ? node->dwAttr : NODE_BLOCKED;
}

uint32_t CFieldMapData::GetNodeArea(int32_t lx, int32_t ly) const {
  const t_RouteNode* node = Node(lx, ly);
  return node ? node->dwArea : 0;
}

// Replaces the whole attribute word, step bits included, and records the point for
// ResetDynamicBlocks. The neighbours' step bits are not recomputed here; RefreshNeighbourhood does
// that.
void CFieldMapData::SetNodeAttr(int32_t lx, int32_t ly, RouteNodeAttr dwAttr) {
  const int32_t index = NodeIndex(lx, ly);
  if (index < 0) return;
  m_Nodes[static_cast<size_t>(index)].dwAttr = dwAttr;
  RecordDynamicBlock(index, lx, ly);
}

// A change of the server: a floor that takes this map again undoes it.
void CFieldMapData::RecordDynamicBlock(int32_t nIndex, int32_t lx, int32_t ly) {
  // The x goes in the low 16 bits and y in the high 16, so (5, 3) is stored as 0x00030005 and
  // ResetDynamicBlocks unpacks it the same way. Keying by node index leaves one record however
  // often a point changes.
  m_DynamicBlocks[nIndex].dwPoint = static_cast<uint32_t>(lx & 0xFFFF) | static_cast<uint32_t>(ly) << 16;
}

// Rebuilds the node's step bits from the blocked state of its eight neighbours. It changes no
// blocked bit, so points can be refreshed in any order.
void CFieldMapData::UpdateStepBits(int32_t lx, int32_t ly) {
  const int32_t index = NodeIndex(lx, ly);
  if (index < 0) return;
  // Only the blocked bits survive; old step bits are dropped so that a step that has since closed
  // does not linger. The diagonals come first because the straight steps read them from w.
  RouteNodeAttr w = m_Nodes[static_cast<size_t>(index)].dwAttr & NODE_BLOCKED_MASK;
  if (!IsBlocked(lx - 1, ly - 1)) w |= NODE_STEP_UP_LEFT;
  if (!IsBlocked(lx + 1, ly - 1)) w |= NODE_STEP_UP_RIGHT;
  if (!IsBlocked(lx - 1, ly + 1)) w |= NODE_STEP_DOWN_LEFT;
  if (!IsBlocked(lx + 1, ly + 1)) w |= NODE_STEP_DOWN_RIGHT;
  // A straight step passes one of the two diagonals on its side.
  if (!IsBlocked(lx - 2, ly) && (w & (NODE_STEP_UP_LEFT | NODE_STEP_DOWN_LEFT))) w |= NODE_STEP_LEFT;
  if (!IsBlocked(lx + 2, ly) && (w & (NODE_STEP_UP_RIGHT | NODE_STEP_DOWN_RIGHT))) w |= NODE_STEP_RIGHT;
  if (!IsBlocked(lx, ly - 2) && (w & (NODE_STEP_UP_LEFT | NODE_STEP_UP_RIGHT))) w |= NODE_STEP_UP;
  if (!IsBlocked(lx, ly + 2) && (w & (NODE_STEP_DOWN_LEFT | NODE_STEP_DOWN_RIGHT))) w |= NODE_STEP_DOWN;
  m_Nodes[static_cast<size_t>(index)].dwAttr = w;
}

// A node's step bits depend on its eight neighbours, so a change at one point can alter the bits
// of exactly those eight; the point itself is redone because its own word may have been replaced.
void CFieldMapData::RefreshNeighbourhood(int32_t lx, int32_t ly) {
  UpdateStepBits(lx, ly);
  for (const POINT& d : kNeighbours) UpdateStepBits(lx + d.x, ly + d.y);
}

// Cells become the nodes of the even rows: cell (3, 2) lands on point (6, 4). The odd rows hold
// the corners between cells and are derived from them, so the cells must be copied first and the
// step bits computed last.
void CFieldMapData::FillLattice() {
  const int32_t w = m_nGridWidth;
  for (int32_t cy = 0; cy < m_nGridHeight; ++cy) {
    for (int32_t cx = 0; cx < w; ++cx) {
      const t_FieldCell& cell = m_Cells[static_cast<size_t>(cy) * w + cx];
      t_RouteNode& node = m_Nodes[static_cast<size_t>(2 * cy) * w + cx];
      node.dwAttr = cell.dwAttr;
      node.dwArea = cell.dwArea;
    }
  }
  // Corner (x, r) is point (2x + 1, 2r + 1), and around lists its upper left, upper right, lower
  // left and lower right cells. Stopping one short in both directions keeps all four inside the
  // grid.
  for (int32_t r = 0; r + 1 < m_nGridHeight; ++r) {
    for (int32_t x = 0; x + 1 < w; ++x) {
      const t_RouteNode* around[4] = {&m_Nodes[static_cast<size_t>(2 * r) * w + x],
                                      &m_Nodes[static_cast<size_t>(2 * r) * w + x + 1],
                                      &m_Nodes[static_cast<size_t>(2 * r + 2) * w + x],
                                      &m_Nodes[static_cast<size_t>(2 * r + 2) * w + x + 1]};
      int32_t blocked = 0;
      for (const t_RouteNode* n : around) blocked += (n->dwAttr & NODE_BLOCKED_MASK) != 0;
      t_RouteNode& corner = m_Nodes[static_cast<size_t>(2 * r + 1) * w + x];
      // Two blocked cells still leave the corner open; the third closes it. For areas 1 and 3 on
      // one diagonal and 4 and 2 on the other, the area below becomes (1 & 3) | (4 & 2) = 1.
      corner.dwAttr = blocked >= 3 ? RouteNodeAttr{NODE_BLOCKED} : 0;
      // An area bit crosses the corner along either diagonal.
      corner.dwArea =
          ((around[0]->dwArea & around[3]->dwArea) | (around[1]->dwArea & around[2]->dwArea)) & 0x3F;
    }
  }
  for (int32_t ly = 0; ly < m_nLatticeHeight; ++ly)
    for (int32_t lx = ly % 2; lx < m_nLatticeWidth; lx += 2) UpdateStepBits(lx, ly);
}

// The runs are byte pairs of select and count, laid over the nodes in index order; a non-zero
// select writes dwAttr. Bytes 0, 3, 1, 2 skip nodes 0 to 2 and set nodes 3 and 4. Work ends when
// the nodes run out or no full pair is left.
void CFieldMapData::ApplyNodeRuns(const uint8_t* pRuns, size_t nLength, RouteNodeAttr dwAttr) {
  if (!pRuns || nLength < 2) return;
  uint8_t select = pRuns[0], count = pRuns[1];
  size_t at = 2;
  const int32_t w = m_nGridWidth;
  for (size_t i = 0; i < m_Nodes.size(); ++i) {
    if (select != 0) {
      m_Nodes[i].dwAttr = dwAttr;
      const auto row = static_cast<int32_t>(i / static_cast<size_t>(w));
      const auto column = static_cast<int32_t>(i % static_cast<size_t>(w));
      // Inverse of NodeIndex: odd rows are shifted by one. A slot whose point falls outside the
      // lattice has no neighbours to refresh and is not recorded.
      const int32_t lx = 2 * column + row % 2;
      if (IsLatticePoint(lx, row)) {
        RecordDynamicBlock(static_cast<int32_t>(i), lx, row);
        RefreshNeighbourhood(lx, row);
      }
    }
    // The count is a byte decremented before the test, so a count of 0 wraps to 255 and makes a
    // run of 256 nodes.
    if (--count != 0) continue;
    if (at + 2 > nLength) return;
    select = pRuns[at];
    count = pRuns[at + 1];
    at += 2;
  }
}

// Clears only the dynamic bit of each recorded point, so other blocked bits stay. The points are
// collected first and refreshed in a second pass, when the step bits can be worked out with every
// recorded block already lifted.
void CFieldMapData::ResetDynamicBlocks() {
  std::vector<POINT> points;
  for (const auto& [key, block] : m_DynamicBlocks) {
    const int32_t x = static_cast<int32_t>(block.dwPoint & 0xFFFF);
    const int32_t y = static_cast<int32_t>(block.dwPoint >> 16);
    if (!IsLatticePoint(x, y)) continue;
    m_Nodes[static_cast<size_t>(NodeIndex(x, y))].dwAttr &= ~RouteNodeAttr{NODE_DYNAMIC_BLOCKED};
    m_Regions.ClearResetBit(x, y);
    points.push_back({x, y});
  }
  m_DynamicBlocks.clear();
  m_DynamicBlocks2.clear();
  m_DynamicBlockWords.clear();
  for (const POINT& pt : points) RefreshNeighbourhood(pt.x, pt.y);
}

// A cell is split into three vertical bands, each with its own shade bit. With a cell width of 60
// and a band width of 20, offset 10 reads bit 1, offset 30 bit 2 and offset 45 bit 4. Positions
// outside the grid count as unshaded.
bool CFieldMapData::IsShadedAt(const qvk::CNVec2& p) const {
  const POINT cell = WorldToCell(p);
  if (cell.x < 0 || cell.y < 0 || cell.x >= m_nGridWidth || cell.y >= m_nGridHeight) return false;
  const uint16_t shade = m_Cells[static_cast<size_t>(cell.y) * m_nGridWidth + cell.x].wShade;
  if (shade == 0) return false;
  const int32_t px = TruncWorld(p.x - static_cast<float>(cell.x * m_Shape.nWidth));
  if (px < m_nBandWidth) return (shade & 1) != 0;
  if (px >= m_Shape.nWidth - m_nBandWidth) return (shade & 4) != 0;
  return (shade & 2) != 0;
}

// Clips the segment against the four edges of the diamond inscribed in the node's cell-sized box.
// Returns 1 if a piece is left, 0 if some edge has the whole remaining piece outside, and -1 for a
// segment of no length or a point off the lattice.
int32_t CFieldMapData::SegmentHitsNode(POINT pt, const qvk::CNVec2& a, const qvk::CNVec2& b) const {
  if ((a.x == b.x && a.y == b.y) || !IsLatticePoint(pt.x, pt.y)) return -1;
  const qvk::CNVec2 t = LatticeToWorldTopLeft(pt);
  const float cw = static_cast<float>(m_Shape.nWidth), ch = static_cast<float>(m_Shape.nHeight);
  const qvk::CNVec2 corners[4] = {{t.x, t.y + ch * 0.5f},
                                  {t.x + cw * 0.5f, t.y},
                                  {t.x + cw, t.y + ch * 0.5f},
                                  {t.x + cw * 0.5f, t.y + ch}};
  qvk::CNVec2 from = a, to = b;
  for (int edge = 0; edge < 4; ++edge) {
    // The line's value is negative inside the diamond.
    qvk::CNLine2 line;
    line.SetFromPoints(corners[edge], corners[(edge + 1) % 4]);
    const float fa = line.a * from.x + line.b * from.y + line.c;
    const float fb = line.a * to.x + line.b * to.y + line.c;
    if (fa > 0.0f && fb > 0.0f) return 0;
    if (fa > 0.0f || fb > 0.0f) {
      // k is the fraction of the way to the crossing: values 3 and -1 give -3 / -4 = 0.75. The
      // divisor cannot be zero, as one end is positive and the other is not.
      const float k = -fa / (fb - fa);
      const qvk::CNVec2 q(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
      (fa >= 0.0f ? from : to) = q;
    }
  }
  return 1;
}

// Looks only at blocked points in the box around both ends and stops at the first one hit. A line
// of no length is reported as not clear, which also keeps the -1 of SegmentHitsNode from arising
// below.
bool CFieldMapData::IsLineClear(const qvk::CNVec2& a, const qvk::CNVec2& b) const {
  if (a.x == b.x && a.y == b.y) return false;
  const POINT pa = WorldToLattice(a), pb = WorldToLattice(b);
  // Points off the lattice block nothing: the scan stays on it.
  const int32_t x0 = std::max<int32_t>(std::min(pa.x, pb.x), 0);
  const int32_t x1 = std::min<int32_t>(std::max(pa.x, pb.x) + 1, m_nLatticeWidth - 1);
  const int32_t y0 = std::max<int32_t>(std::min(pa.y, pb.y), 0);
  const int32_t y1 = std::min<int32_t>(std::max(pa.y, pb.y) + 1, m_nLatticeHeight - 1);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x)
      if (IsLatticePoint(x, y) && IsBlocked(x, y) && SegmentHitsNode({x, y}, a, b) != 0) return false;
  return true;
}

void CFieldMapData::GetClampedRect(qvk::CNVec2* pMin, qvk::CNVec2* pMax, const qvk::CNVec2& centre,
                                   float fHalfWidth, float fHalfHeight) const {
  const auto clamp = [](float c, float h, float size, float& min, float& max) {
    min = c - h;
    max = c + h;
    // At the near edge the box is shifted rather than cut: centre 50 with half size 100 in a map
    // of 1000 gives 0 to 200. It shrinks only when the map is smaller than the box.
    if (min < 0.0f) {
      min = 0.0f;
      max = 2.0f * h > size ? size : 2.0f * h;
    } else if (min > size - h) {
      // Moved only when the centre lies beyond the far edge; then h wide.
      min = std::max(size - h, 0.0f);
      max = size;
    }
  };
  clamp(centre.x, fHalfWidth, static_cast<float>(m_nPixelWidth), pMin->x, pMax->x);
  clamp(centre.y, fHalfHeight, static_cast<float>(m_nPixelHeight), pMin->y, pMax->y);
}

// Keeps the view inside the map and reports how far the position then stands from the view's
// centre. pPos is truncated in place, while pCentre is written only on an axis that is held at an
// edge, so the caller must fill it beforehand. fZoom must not be zero.
void CFieldMapData::ClampViewCentre(const RECT& viewport, qvk::CNVec2* pCentre, qvk::CNVec2* pPos,
                                    float fZoom, qvk::CNVec2* pScreenOffset,
                                    qvk::CNVec2* pWorldOffset) const {
  pPos->x = std::trunc(pPos->x);
  pPos->y = std::trunc(pPos->y);
  const float inverse = 1.0f / fZoom;
  const auto half = [&](LONG extent) {
    // An extent of 804 at zoom 2 gives 806 * 0.5 * 0.5 = 201.5, cut to 201 and then raised to 202.
    float h = std::trunc((static_cast<float>(extent) + fZoom) * inverse * 0.5f);
    // Above a zoom of 1 the halves are even, so that both sides scale alike.
    if (fZoom > 1.0f && std::fmod(h, 2.0f) != 0.0f) h += 1.0f;
    return h;
  };
  // With half size 200 in a map of 1000, position 100 holds the centre at 200 and returns -100;
  // position 900 holds it at 800 and returns 100. If the map is narrower than the view, the near
  // edge is tested first and wins.
  const auto follow = [](float p, float h, float size, float& centre) {
    if (p < h) {
      centre = h;
      return std::trunc(p - h);
    }
    if (p > size - h) {
      centre = size - h;
      return std::trunc(p - centre);
    }
    return 0.0f;
  };
  // The world offset is derived from the truncated screen offset, so the two agree, and its y is
  // negated. At zoom 2, dx and dy of -100 give a screen offset of (-200, -200) and a world offset
  // of (-100, 100).
  const float dx =
      follow(pPos->x, half(viewport.right - viewport.left), static_cast<float>(m_nPixelWidth), pCentre->x);
  const float dy =
      follow(pPos->y, half(viewport.bottom - viewport.top), static_cast<float>(m_nPixelHeight), pCentre->y);
  *pScreenOffset = {std::trunc(dx * fZoom), std::trunc(dy * fZoom)};
  *pWorldOffset = {std::trunc(pScreenOffset->x * inverse), std::trunc(-pScreenOffset->y * inverse)};
}

// The range is checked in 64 bits before narrowing, because candidates computed around a distant
// goal may not fit in 32.
bool CFieldMapData::IsGoodPoint(int64_t x, int64_t y, uint32_t dwRegion) const {
  if (x < 0 || y < 0 || x >= m_nLatticeWidth || y >= m_nLatticeHeight) return false;
  const auto lx = static_cast<int32_t>(x), ly = static_cast<int32_t>(y);
  return IsLatticePoint(lx, ly) && !IsBlocked(lx, ly) && GetRegion(lx, ly) == dwRegion;
}

// Straight-line distance to the lattice's bounding box, rounded down, and 0 inside it. On a 100 by
// 100 lattice, (-3, 103) is 3 and 4 outside, which gives 5.
int64_t CFieldMapData::StepsOutside(int64_t x, int64_t y) const {
  const auto outside = [](int64_t c, int32_t size) { return std::max<int64_t>({0, -c, c - (size - 1)}); };
  const double dx = static_cast<double>(outside(x, m_nLatticeWidth));
  const double dy = static_cast<double>(outside(y, m_nLatticeHeight));
  return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

// Searches from the goal back toward the start for an open point in the start's region, then right
// around the goal. A start without a region is returned as it is.
POINT CFieldMapData::FindOpenPointToward(POINT start, POINT goal) const {
  const uint32_t region = GetRegion(start.x, start.y);
  if (region & CFieldRegionGrid::kNotRegion) return start;
  if (start.x == goal.x && start.y == goal.y) return goal;
  // Widened before subtracting, since the difference of two 32-bit coordinates can overflow 32
  // bits.
  const int64_t dx = int64_t{goal.x} - start.x, dy = int64_t{goal.y} - start.y;
  // A goal far off the lattice: the steps before it are skipped, none could be good.
  const int64_t skip = std::max<int64_t>(StepsOutside(goal.x, goal.y) - 2, 0);
  if (dx == 0 || dy == 0) {
    // Along the row or column, from next to the goal back toward the start.
    const int64_t d = dy == 0 ? dx : dy;
    const int64_t step = d > 0 ? -2 : 2;
    const int64_t n = -1 - d / step;
    // Each k covers two lattice units, hence skip / 2. For a goal at x = 120 right of a lattice
    // 100 wide, skip is 21 - 2 = 19 and k starts at 10, x = 100, one step before the first column
    // that can be good.
    for (int64_t k = 1 + skip / 2; k <= n; ++k) {
      const int64_t x = goal.x + (dy == 0 ? k * step : 0), y = goal.y + (dx == 0 ? k * step : 0);
      if (IsGoodPoint(x, y, region)) return {static_cast<LONG>(x), static_cast<LONG>(y)};
    }
  } else {
    // Walks one unit of length at a time. From (0, 0) to (6, 8) the length is 10 and the direction
    // (0.6, 0.8), so the first position tried is (5.4, 7.2). Rounded positions of mixed parity are
    // passed over.
    const float length = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const auto n = static_cast<int64_t>(std::trunc(length - 1.0f));
    const float ux = static_cast<float>(dx) / length, uy = static_cast<float>(dy) / length;
    float px = static_cast<float>(goal.x) - ux * static_cast<float>(skip + 1);
    float py = static_cast<float>(goal.y) - uy * static_cast<float>(skip + 1);
    for (int64_t k = skip; k < n; ++k, px -= ux, py -= uy) {
      const POINT q{TruncWorld(px), TruncWorld(py)};
      if (SameParity(q.x, q.y) && IsGoodPoint(q.x, q.y, region) && (q.x != goal.x || q.y != goal.y)) return q;
    }
  }
  // The order matters: the first good point wins, straight neighbours before diagonal ones.
  constexpr POINT kAround[8] = {{-2, 0}, {0, 2}, {2, 0}, {0, -2}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (const POINT& d : kAround) {
    const int64_t x = int64_t{goal.x} + d.x, y = int64_t{goal.y} + d.y;
    if (IsGoodPoint(x, y, region)) return {static_cast<LONG>(x), static_cast<LONG>(y)};
  }
  // Nothing suitable was found, so the goal comes back untested and may be blocked or off the
  // lattice.
  return goal;
}
