// A column of a header list: its title cell and how its cells are placed.
#pragma once

#include <cstdint>
#include <string>

// Column flag: the header cell is filled and its title drawn.
constexpr uint32_t GWHC_FLAG_TITLE = 0x2;
// Cell alignment: right, else centred, else left.
constexpr uint32_t GWHC_ALIGN_RIGHT = 0x1;
constexpr uint32_t GWHC_ALIGN_CENTER = 0x2;

struct CGWHeaderColumn {
  uint32_t m_dwFlags = 0;
  uint32_t m_dwAlign = 0;
  int m_nWidth = 0;
  int m_nHeaderHeight = 0;
  std::u16string m_strTitle;
  uint32_t m_dwReserved[6] = {};
};

using CItemViewRecord = CGWHeaderColumn;
