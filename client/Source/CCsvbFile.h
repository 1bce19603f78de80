// A CSV-binary table (".bcv") read whole into a list of wide cells, row by
// row. File layout (little-endian): "CSVB", u16 version (below 2: 8-bit
// cells in code page 932; 2 and above: UTF-16 cells), 6 bytes, u32 column
// count at 12, u32 row count at 16, u32 cipher flag at 20 (1: every
// non-empty cell is Blowfish-enciphered), 8 bytes, then the cells from 32
// on: u32 length (bytes or UTF-16 units), then the cell's bytes. A cell's
// text ends at its first NUL.
#pragma once

#include <Sys_CNCsvFileW.h>

#include <cstdint>
#include <string>
#include <vector>

// A cell: its stored length and its text.
using t_CsvbCell = qvk::t_NCsvCell;

class CCsvbFile {
 public:
  // The longest cell: 511 bytes or units plain, 512 enciphered (whole blocks).
  static constexpr uint32_t kMaxPlainCell = 511;
  static constexpr uint32_t kMaxCipherCell = 512;

  CCsvbFile() = default;
  ~CCsvbFile();
  CCsvbFile(const CCsvbFile&) = delete;
  CCsvbFile& operator=(const CCsvbFile&) = delete;

  // Reads a table and appends its cells; 0 rows or 0 columns read as a
  // table with its counts and no cells. False, with a log line, for a file
  // that cannot be opened, a wrong magic, a count above 2^31 - 1, more cells
  // than the file's size can hold, a file cut short or a cell over the
  // limits; the object then keeps what it held.
  bool Load(const char* pszPath);
  // Deletes every cell.
  void Clear();

  const std::vector<t_CsvbCell*>& GetCells() const { return m_Cells; }
  int GetColumnCount() const { return m_nColumns; }
  int GetRowCount() const { return m_nRows; }
  // The cell of row r, column c of the last table loaded into an empty
  // object; null outside the grid.
  const t_CsvbCell* GetCell(int nRow, int nColumn) const;

 private:
  std::vector<t_CsvbCell*> m_Cells;  // owned
  int m_nColumns = 0;
  int m_nRows = 0;
};
