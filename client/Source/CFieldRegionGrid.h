// The lattice regions of a built field map: open lattice points that are
// connected share a label (1 to 16,383, in order of discovery), blocked points
// get 0x4000. The labels tell cheaply whether a point can be reached from
// another. Labelling lays the lattice out as a grid of 4 entries per node
// slot, in which plain 4-neighbour connectivity matches the lattice's steps:
// an even-row node covers entries 4x to 4x + 3, an odd-row node (a corner)
// entries 4x + 2 to 4x + 5, overlapping the two centres above and below it.
#pragma once

#include "RouteNode.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CFieldRegionGrid {
 public:
  static constexpr uint16_t kBlocked = 0x4000;
  static constexpr uint16_t kReset = 0x8000;      // cleared by the dynamic-block reset
  static constexpr uint16_t kNotRegion = 0xC000;  // either marker bit
  static constexpr uint16_t kNone = 0xFFFF;
  // Regions past this number all share it.
  static constexpr uint16_t kMaxLabel = 0x3FFF;

  // Labels the node slots of a W x H map (W slots per lattice row).
  void Build(int32_t nGridWidth, int32_t nGridHeight, const std::vector<t_RouteNode>& nodes);
  // The label of a lattice point; kNone off the lattice or before a build.
  uint32_t Get(int32_t lx, int32_t ly) const;
  // Clears bit 15 of a lattice point's label.
  void ClearResetBit(int32_t lx, int32_t ly);

 private:
  struct t_Span {
    int32_t x0, x1, y, nParentY;
  };

  // The slot of a lattice point; -1 off the lattice.
  int32_t Slot(int32_t lx, int32_t ly) const;
  uint16_t& Label(int32_t x, int32_t row) { return m_Labels[static_cast<size_t>(row) * m_nStride + x]; }
  // Closes a corner whose two right centres are blocked while the next corner is open.
  void CloseCorners();
  std::vector<uint16_t> Expand();
  // Fills the 4-connected area of the seed's value with the label.
  void FloodFill(std::vector<uint16_t>& grid, int32_t nWidth, int32_t x, int32_t y, uint16_t label);
  // Pushes every run of seed values of a row between two columns.
  void PushRuns(const std::vector<uint16_t>& grid, int32_t nWidth, int32_t row, int32_t x0, int32_t x1,
                int32_t nParentY, uint16_t seed);

  std::vector<uint16_t> m_Labels;  // W per lattice row, like the nodes
  int32_t m_nGridWidth = 0;
  int32_t m_nGridHeight = 0;
  int32_t m_nLatticeWidth = 0;
  int32_t m_nLatticeHeight = 0;
  int32_t m_nStride = 0;
  int32_t m_nNextLabel = 1;
  std::deque<t_Span> m_Spans;
};
