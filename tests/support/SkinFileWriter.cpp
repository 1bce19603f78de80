/*
 * Turns skin part rows into a table of UTF-16 cells and hands it to BuildCsvb, which makes the
 * file's bytes. BuildSkinFile puts the head row first, then one row from SkinRowCells per part, in
 * the order given. The cells of SkinRowCells must keep the order of kColumnNames, as position
 * alone ties a value to its column.
 */
#include "SkinFileWriter.h"

namespace zorvtest {

namespace {

const char* const kColumnNames[] = {
    "ROW_IDX_STR",  "ROW_FILENAME",   "ROW_TEXTURE_X",  "ROW_TEXTURE_Y",  "ROW_TEXTURE_W",  "ROW_TEXTURE_H",
    "ROW_OFFSET_X", "ROW_OFFSET_Y",   "ROW_OFFSET_W",   "ROW_OFFSET_H",   "ROW_HIT_X",      "ROW_HIT_Y",
    "ROW_HIT_W",    "ROW_HIT_H",      "ROW_SCALE",      "ROW_COLOR_A",    "ROW_COLOR_R",    "ROW_COLOR_G",
    "ROW_COLOR_B",  "ROW_KEYCOLOR_A", "ROW_KEYCOLOR_R", "ROW_KEYCOLOR_G", "ROW_KEYCOLOR_B",
};

// ASCII text only: names, files and numbers of test skins.
std::u16string Wide(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

void AddQuad(std::vector<std::u16string>* cells, const int (&q)[4]) {
  for (int v : q) cells->push_back(Wide(std::to_string(v)));
}

}  // namespace

std::vector<std::u16string> SkinRowCells(const SkinPartRow& row) {
  std::vector<std::u16string> cells{Wide(row.name), Wide(row.file)};
  AddQuad(&cells, row.texture);
  AddQuad(&cells, row.offset);
  AddQuad(&cells, row.hit);
  cells.push_back(Wide(row.scale));
  AddQuad(&cells, row.color);
  AddQuad(&cells, row.keyColor);
  return cells;
}

std::string BuildSkinFile(const std::vector<SkinPartRow>& rows, const std::string& version,
                          const CsvbOptions& options) {
  std::vector<std::u16string> head{u"VUIS", Wide(version)};
  // Starts at 2: the mark and the version stand in for the first two names, which keeps the head
  // as wide as a part row.
  for (size_t i = 2; i < std::size(kColumnNames); ++i) head.push_back(Wide(kColumnNames[i]));
  std::vector<std::vector<std::u16string>> table{head};
  for (const SkinPartRow& row : rows) table.push_back(SkinRowCells(row));
  return BuildCsvb(table, options);
}

}  // namespace zorvtest
