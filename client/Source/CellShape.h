// The shape of a field's cells and the conversions between world positions
// (map pixels, x right, y down), cells and lattice points. Every cell holds a
// diamond touching the middles of its sides; the lattice has a point at each
// diamond's centre: even points (both coordinates even) at cell centres, odd
// points (both odd) at cell corners. The map data and the standalone grid
// geometry share these rules.
#pragma once

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstdint>

// World coordinates truncated toward zero, kept within +-2^29 (NaN gives 0), so
// that positions from anywhere convert without overflow.
int32_t TruncWorld(float f);

struct t_CellShape {
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nHalfWidth = 0;   // nWidth / 2
  int32_t nHalfHeight = 0;  // nHeight / 2
  float fSlope = 0.0f;      // nHeight / nWidth

  // Sizes, halves and slope (0 for a zero width).
  void Set(int32_t nCellWidth, int32_t nCellHeight);

  // Which part of its cell a local pixel lies in: 0 the cell's own diamond,
  // 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right triangle. A pixel
  // on a lower edge of the diamond belongs to the lower neighbour.
  int32_t CornerCode(int32_t px, int32_t py) const;
  // The cell (trunc(x / width), trunc(y / height)).
  POINT WorldToCell(const qvk::CNVec2& p) const;
  // The point of the diamond holding p; no range check.
  POINT WorldToLattice(const qvk::CNVec2& p) const;
  // The centre of the point's diamond.
  qvk::CNVec2 LatticeToWorld(POINT pt) const;
  // The top-left corner of the box around the point's diamond.
  qvk::CNVec2 LatticeToWorldTopLeft(POINT pt) const;
};
