// A table of wide cells built from a ready list of cells, as the reader of
// CSV-binary tables supplies them; it has no file of its own.
#pragma once

#include "Sys_TNCsvRows.h"

#include <win32.h>

#include <string>
#include <vector>

namespace qvk {

// One cell of a ready list: a length of 0 stands for an empty cell.
struct t_NCsvCell {
  DWORD m_dwLength = 0;
  std::u16string m_strText;
};

class CNCsvFileW : public TNCsvRows<std::u16string> {
 public:
  // Rebuilds the table from nColumns x nRows cells in row order. A list of
  // another size, or a negative count, leaves the table empty and gives false.
  // A table of 0 columns keeps its row count but makes no rows (GetRow gives
  // null): they would all be empty.
  bool BuildFromCells(const std::vector<t_NCsvCell*>& cells, int nColumns, int nRows);
};

}  // namespace qvk
