#include "Sys_CNCsvFileW.h"

#include "Sys_CustomAssert.h"

#include <cstdint>

namespace qvk {

bool CNCsvFileW::BuildFromCells(const std::vector<t_NCsvCell*>& cells, int nColumns, int nRows) {
  Clear();
  bool bCountsValid = nColumns >= 0 && nRows >= 0 &&
                      static_cast<uint64_t>(nColumns) * static_cast<uint64_t>(nRows) == cells.size();
  if (!bCountsValid) {
    NASSERT(bCountsValid);
    return false;
  }
  m_nColumns = nColumns;
  m_nRows = nRows;
  // Rows without columns hold nothing to read; making each would cost memory
  // that no byte of the table backs.
  if (nColumns == 0) return true;
  auto it = cells.begin();
  for (int r = 0; r < nRows; ++r) {
    Row& row = AddRow(0);
    for (int c = 0; c < nColumns; ++c, ++it) {
      const t_NCsvCell* pCell = *it;
      row.push_back(pCell != nullptr && pCell->m_dwLength != 0 ? pCell->m_strText : std::u16string());
    }
  }
  return true;
}

}  // namespace qvk
