/*
 * Converts between map pixels, cells and the diamond lattice. Set must run first, because the
 * corner test and the divisions use the sizes, halves and slope it stores. A world position is cut
 * down to its cell, then to a pixel inside that cell, and the corner code picks the lattice point.
 */
#include "CellShape.h"

#include <cmath>

namespace {

constexpr float kWorldLimit = 536870912.0f;  // 2^29

// Offsets of the corner codes 0-4 to the diamond's lattice point.
constexpr int32_t kCornerDx[5] = {0, -1, -1, 1, 1};
constexpr int32_t kCornerDy[5] = {0, -1, 1, -1, 1};

}  // namespace

int32_t TruncWorld(float f) {
  // The negated test also catches NaN, which then fails f < 0 and gives 0.
  if (!(f > -kWorldLimit)) return f < 0.0f ? -static_cast<int32_t>(kWorldLimit) : 0;
  if (f > kWorldLimit) return static_cast<int32_t>(kWorldLimit);
  return static_cast<int32_t>(f);
}

void t_CellShape::Set(int32_t nCellWidth, int32_t nCellHeight) {
  nWidth = nCellWidth;
  nHeight = nCellHeight;
  nHalfWidth = nCellWidth / 2;
  nHalfHeight = nCellHeight / 2;
  fSlope = nCellWidth != 0 ? static_cast<float>(nCellHeight) / static_cast<float>(nCellWidth) : 0.0f;
}

int32_t t_CellShape::CornerCode(int32_t px, int32_t py) const {
  const float x = static_cast<float>(px), y = static_cast<float>(py);
  const float hw = static_cast<float>(nHalfWidth), hh = static_cast<float>(nHalfHeight);
  // In a 64 x 32 cell the slope is 0.5: pixel (10, 5) has d = 5 and 5 < 11, so code 1; (10, 21)
  // reaches 21 and gives code 2.
  if (px < nHalfWidth) {
    const float d = x * fSlope;
    if (py < nHalfHeight) return y < hh - d ? 1 : 0;
    return y >= d + hh ? 2 : 0;
  }
  const float d = (x - hw) * fSlope;
  if (py < nHalfHeight) return y < d ? 3 : 0;
  return y >= static_cast<float>(nHeight) - d ? 4 : 0;
}

POINT t_CellShape::WorldToCell(const qvk::CNVec2& p) const {
  return {TruncWorld(p.x / static_cast<float>(nWidth)), TruncWorld(p.y / static_cast<float>(nHeight))};
}

POINT t_CellShape::WorldToLattice(const qvk::CNVec2& p) const {
  const POINT cell = WorldToCell(p);
  const int64_t px = int64_t{TruncWorld(p.x)} - int64_t{nWidth} * cell.x;
  const int64_t py = int64_t{TruncWorld(p.y)} - int64_t{nHeight} * cell.y;
  // Local pixels of a cell fit in 32 bits whenever the cell size does.
  const int32_t code = CornerCode(static_cast<int32_t>(px), static_cast<int32_t>(py));
  // Cell (3, 2) with code 1 gives point (5, 3), an odd point.
  return {2 * cell.x + kCornerDx[code], 2 * cell.y + kCornerDy[code]};
}

qvk::CNVec2 t_CellShape::LatticeToWorld(POINT pt) const {
  const int64_t hx = pt.x / 2, hy = pt.y / 2;
  // Testing y alone is enough, as a point's coordinates are both even or both odd.
  if (pt.y % 2 == 0)
    return {static_cast<float>(hx * nWidth + nHalfWidth), static_cast<float>(hy * nHeight + nHalfHeight)};
  return {static_cast<float>((hx + 1) * nWidth), static_cast<float>((hy + 1) * nHeight)};
}

qvk::CNVec2 t_CellShape::LatticeToWorldTopLeft(POINT pt) const {
  const int64_t hx = pt.x / 2, hy = pt.y / 2;
  if (pt.y % 2 == 0) return {static_cast<float>(hx * nWidth), static_cast<float>(hy * nHeight)};
  return {static_cast<float>(hx * nWidth + nHalfWidth), static_cast<float>(hy * nHeight + nHalfHeight)};
}
