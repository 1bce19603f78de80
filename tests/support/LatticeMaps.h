// Map data built from rows of text, for the lattice tests: '#' a blocked
// cell, '.' an open one; 64 x 32 cells.
#pragma once

#include "CFieldMapData.h"

#include <memory>
#include <string>
#include <vector>

namespace fieldtest {

inline std::unique_ptr<CFieldMapData> MakeLattice(const std::vector<std::string>& rows,
                                                  int32_t nBandWidth = 0) {
  auto map = std::make_unique<CFieldMapData>();
  const auto width = static_cast<int32_t>(rows.empty() ? 0 : rows[0].size());
  const auto height = static_cast<int32_t>(rows.size());
  map->Init(width, height, 64, 32, 0, nBandWidth, 0, -1, -1);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (rows[y][x] == '#') map->GetCell(x, y)->dwAttr = t_FieldCell::ATTR_BLOCKED;
  map->FillLattice();
  map->BuildRegions();
  return map;
}

}  // namespace fieldtest
