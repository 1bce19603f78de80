// A row of a header list: a text per column, an icon or a check box in its
// first cell, and a value for the owner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CGWHeaderRow {
  std::vector<std::u16string> m_Cells;
  uint32_t m_dwReserved1[2] = {};
  uint64_t m_qwData = 0;
  uint32_t m_dwReserved2 = 0;
  uint8_t m_bHasCheck = 0;
  uint8_t m_bCheckShown = 0;
  uint8_t m_bChecked = 0;
  uint32_t m_dwIconSet = 0;
  uint32_t m_dwIconId = 0;
  uint8_t m_byBlock[128] = {};  // carried with the row, not read by the list
};
