// The pages of one guide-book page file ("Help/vpd%04d.bcv", a CSV-binary
// table whose first cell names what a row describes). Rows that do not fit
// are skipped; a file never fails for its content.
#pragma once

#include "VimmickPageRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class CCsvbFile;

class CVimmickPageBook {
 public:
  // The page file's path below the data root.
  static std::string PagePath(int32_t nFile);

  // Reads the page file of that number below the game's data root; false
  // (the book unchanged) when it cannot be read.
  bool LoadBcv(int32_t nFile);
  // The same from a full path, kept as that number.
  bool LoadPath(const std::string& strPath, int32_t nFile);
  // Pages from a table's rows, kept as that number.
  void LoadRows(const std::vector<std::vector<std::u16string>>& rows, int32_t nFile);
  void Clear();

  int32_t GetFileNo() const { return m_nFile; }
  size_t GetPageCount() const { return m_Pages.size(); }
  // The caller keeps the index below the page count.
  const t_VMBFPage& GetPage(size_t nIndex) const { return m_Pages[nIndex]; }

 private:
  void ReadRow(const std::vector<std::u16string>& row);

  int32_t m_nFile = -1;
  std::vector<t_VMBFPage> m_Pages;
};
