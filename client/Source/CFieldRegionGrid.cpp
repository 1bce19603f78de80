/*
 * Labels the connected open areas of a lattice, so that two points can be compared by number
 * alone. Build copies the blocked flags into m_Labels, closes some corners, widens the slots into
 * a scratch grid, flood-fills that grid and copies one entry per slot back. Get and ClearResetBit
 * then work on m_Labels through Slot, which refuses points off the lattice.
 */
#include "CFieldRegionGrid.h"

#include <algorithm>

void CFieldRegionGrid::Build(int32_t nGridWidth, int32_t nGridHeight, const std::vector<t_RouteNode>& nodes) {
  m_nGridWidth = std::max(nGridWidth, 0);
  m_nGridHeight = std::max(nGridHeight, 0);
  m_nLatticeWidth = 2 * m_nGridWidth - 1;
  m_nLatticeHeight = 2 * m_nGridHeight - 1;
  m_nStride = m_nGridWidth;
  m_Labels.clear();
  if (m_nGridWidth == 0 || m_nGridHeight == 0) return;
  const size_t slots = static_cast<size_t>(m_nStride) * static_cast<size_t>(m_nLatticeHeight);
  m_Labels.assign(slots, 0);
  // Slots past the end of a shorter node list stay 0, which means open.
  for (size_t i = 0; i < slots && i < nodes.size(); ++i)
    if (nodes[i].dwAttr & NODE_BLOCKED) m_Labels[i] = kBlocked;
  CloseCorners();
  std::vector<uint16_t> grid = Expand();
  const int32_t width = 4 * m_nGridWidth;
  m_nNextLabel = 1;
  m_Spans.clear();
  for (int32_t y = 0; y < m_nLatticeHeight; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Only 0 is still unlabelled: blocked and filled entries are both non-zero, so each open
      // area is seeded once, by its first entry in row order.
      if (grid[static_cast<size_t>(y) * width + x] != 0) continue;
      FloodFill(grid, width, x, y, static_cast<uint16_t>(std::min<int32_t>(m_nNextLabel, kMaxLabel)));
      ++m_nNextLabel;
    }
  }
  for (int32_t row = 0; row < m_nLatticeHeight; ++row) {
    const size_t base = static_cast<size_t>(row) * width;
    // A node's entries share one value, so one of them is enough: slot 3 is read at entry 12 on an
    // even row and at 14 on an odd one.
    for (int32_t x = 0; x < m_nGridWidth; ++x) Label(x, row) = grid[base + 4 * x + (row % 2 ? 2 : 0)];
  }
}

void CFieldRegionGrid::CloseCorners() {
  for (int32_t row = 1; row < m_nLatticeHeight; row += 2) {
    for (int32_t x = 0; x + 1 < m_nGridWidth; ++x) {
      if (Label(x, row) == kBlocked) continue;
      // Widened corners of one row touch, so without this a path would slip between the two
      // blocked centres. The scan must run left to right: with corners 0, 1 and 2 open and centres
      // 1 and 2 blocked above and below, 0 closes because 1 is still open, then 1 closes because
      // of 2.
      if (Label(x + 1, row - 1) == kBlocked && Label(x + 1, row + 1) == kBlocked &&
          Label(x + 1, row) != kBlocked)
        Label(x, row) = kBlocked;
    }
  }
}

std::vector<uint16_t> CFieldRegionGrid::Expand() {
  const int32_t width = 4 * m_nGridWidth;
  std::vector<uint16_t> grid(static_cast<size_t>(width) * static_cast<size_t>(m_nLatticeHeight), 0);
  for (int32_t row = 0; row < m_nLatticeHeight; ++row) {
    uint16_t* line = grid.data() + static_cast<size_t>(row) * width;
    if (row % 2 == 0) {
      for (int32_t x = 0; x < m_nGridWidth; ++x) std::fill_n(line + 4 * x, 4, Label(x, row));
      continue;
    }
    line[0] = line[1] = kBlocked;
    if (m_nGridWidth == 1) {
      line[2] = line[3] = Label(0, row);
      continue;
    }
    for (int32_t x = 0; x < m_nGridWidth - 1; ++x) std::fill_n(line + 4 * x + 2, 4, Label(x, row));
    line[width - 2] = line[width - 1] = kBlocked;  // the last slot lies outside the lattice
  }
  return grid;
}

void CFieldRegionGrid::FloodFill(std::vector<uint16_t>& grid, int32_t nWidth, int32_t x, int32_t y,
                                 uint16_t label) {
  const uint16_t seed = grid[static_cast<size_t>(y) * nWidth + x];
  m_Spans.push_back({x, x, y, y});
  while (!m_Spans.empty()) {
    const t_Span span = m_Spans.front();
    m_Spans.pop_front();
    uint16_t* line = grid.data() + static_cast<size_t>(span.y) * nWidth;
    // Two spans can lead to the same run. The first one popped fills it whole, so testing a single
    // entry is enough.
    if (line[span.x0] == label) continue;
    int32_t x0 = span.x0, x1 = span.x1;
    while (x1 + 1 < nWidth && line[x1 + 1] == seed) ++x1;
    while (x0 > 0 && line[x0 - 1] == seed) --x0;
    std::fill(line + x0, line + x1 + 1, label);
    for (int32_t row : {span.y - 1, span.y + 1}) {
      if (row < 0 || row >= m_nLatticeHeight) continue;
      if (row == span.nParentY) {
        // The parent span's row is filled above the popped span already.
        PushRuns(grid, nWidth, row, x0, span.x0 - 1, span.y, seed);
        // If a popped span 4 to 7 was widened to 2 to 9, the parent's row is scanned only at 2 to
        // 3 and 8 to 9.
        PushRuns(grid, nWidth, row, span.x1 + 1, x1, span.y, seed);
      } else {
        PushRuns(grid, nWidth, row, x0, x1, span.y, seed);
      }
    }
  }
}

void CFieldRegionGrid::PushRuns(const std::vector<uint16_t>& grid, int32_t nWidth, int32_t row, int32_t x0,
                                int32_t x1, int32_t nParentY, uint16_t seed) {
  const uint16_t* line = grid.data() + static_cast<size_t>(row) * nWidth;
  for (int32_t x = x0; x <= x1; ++x) {
    if (line[x] != seed) continue;
    const int32_t start = x;
    while (x + 1 <= x1 && line[x + 1] == seed) ++x;
    m_Spans.push_back({start, x, row, nParentY});
  }
}

int32_t CFieldRegionGrid::Slot(int32_t lx, int32_t ly) const {
  // Points exist only where both coordinates are even or both are odd, so lx / 2 stays unique
  // within a row: with 10 slots per row, (3, 5) is slot 51.
  if (lx < 0 || ly < 0 || lx >= m_nLatticeWidth || ly >= m_nLatticeHeight || (lx & 1) != (ly & 1)) return -1;
  return ly * m_nStride + lx / 2;
}

uint32_t CFieldRegionGrid::Get(int32_t lx, int32_t ly) const {
  const int32_t slot = Slot(lx, ly);
  return slot < 0 || m_Labels.empty() ? kNone : m_Labels[static_cast<size_t>(slot)];
}

void CFieldRegionGrid::ClearResetBit(int32_t lx, int32_t ly) {
  const int32_t slot = Slot(lx, ly);
  if (slot >= 0 && !m_Labels.empty()) m_Labels[static_cast<size_t>(slot)] &= static_cast<uint16_t>(~kReset);
}
