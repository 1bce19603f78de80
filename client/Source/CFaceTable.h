// A face table: a CSV-binary table whose row 1 names the columns (matched
// without regard to case, in any order) and whose rows from 2 on are data.
// Cell values and the vocabularies they are looked up in match exactly.
#pragma once

#include "CCsvbFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qvk {
class CNFileSys;
}

class CFaceTable {
 public:
  using t_Vocabulary = std::map<std::u16string, int32_t>;

  // Reads the table below the file system's root; false when it cannot be
  // read or has no row 1.
  bool Load(const qvk::CNFileSys& fileSys, const char* pszName);
  // Finds every named column; false when row 1 lacks one (no row is then read).
  bool FindColumns(const std::vector<const char16_t*>& names);
  int GetDataRowCount() const { return m_File.GetRowCount() > 2 ? m_File.GetRowCount() - 2 : 0; }
  // The text of data row r in the column of names[c]; empty outside the grid.
  std::u16string Text(int nDataRow, size_t nColumn) const;
  // The column's value in the vocabulary; false when it is not there.
  bool Lookup(int nDataRow, size_t nColumn, const t_Vocabulary& words, int32_t& value) const;
  // The wide-text integer of the cell (0 without digits).
  int32_t Number(int nDataRow, size_t nColumn) const;

  static const t_Vocabulary& Sexes();
  static const t_Vocabulary& Sizes();
  static const t_Vocabulary& Parts();
  // Face names of the face table.
  static const t_Vocabulary& Expressions();

 private:
  CCsvbFile m_File;
  std::vector<int> m_Columns;
};
