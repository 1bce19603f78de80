// The rows of text cells shared by the CSV tables. Rows may differ in length
// (a row holds at least the column count it began with) until NormalizeRows
// evens them out.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace qvk {

template <class String>
class TNCsvRows {
 public:
  using Row = std::vector<String>;

  // The row at index, or null outside the table.
  Row* GetRow(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_vecRows.size()) return nullptr;
    return m_vecRows[index].get();
  }

  // Pads every row with empty cells up to m_nColumns.
  void NormalizeRows() {
    for (auto& pRow : m_vecRows) {
      if (pRow->size() < static_cast<size_t>(m_nColumns)) pRow->resize(m_nColumns);
    }
  }

  // Deletes every row and zeroes the counts.
  void Clear() {
    m_vecRows.clear();
    m_nColumns = 0;
    m_nRows = 0;
  }

  std::vector<std::unique_ptr<Row>> m_vecRows;
  int m_nColumns = 0;  // cells of the longest row read so far
  int m_nRows = 0;     // rows read, empty lines included

 protected:
  // Appends a row of nCells empty cells.
  Row& AddRow(int nCells) {
    m_vecRows.push_back(std::make_unique<Row>(static_cast<size_t>(nCells)));
    return *m_vecRows.back();
  }

  // Stores a cell, growing the row to index + 1 cells when needed.
  static void SetCell(Row& row, size_t index, String cell) {
    if (row.size() <= index) row.resize(index + 1);
    row[index] = std::move(cell);
  }

  // Counts a finished row and widens the table to it.
  void EndRow(const Row& row) {
    if (row.size() > static_cast<size_t>(m_nColumns)) m_nColumns = static_cast<int>(row.size());
    ++m_nRows;
  }
};

}  // namespace qvk
