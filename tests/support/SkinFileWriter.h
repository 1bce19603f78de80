// Writes skin files (".bcv" CSV-binary tables with the "VUIS" head) for tests
// and sample data: row 0 the mark, the version and the column names, then
// one 23-cell row per part.
#pragma once

#include "CsvbWriter.h"

#include <string>
#include <vector>

namespace zorvtest {

struct SkinPartRow {
  std::string name;
  std::string file;
  int texture[4] = {0, 0, 0, 0};  // x, y, w, h
  int offset[4] = {0, 0, 0, 0};
  int hit[4] = {0, 0, 0, 0};
  std::string scale = "1.0";
  int color[4] = {255, 255, 255, 255};  // a, r, g, b
  int keyColor[4] = {0, 0, 0, 0};
};

// The 23 cells of a part row.
std::vector<std::u16string> SkinRowCells(const SkinPartRow& row);
// A whole skin table; version is the text of cell 1 of row 0.
std::string BuildSkinFile(const std::vector<SkinPartRow>& rows, const std::string& version = "2",
                          const CsvbOptions& options = {});

}  // namespace zorvtest
