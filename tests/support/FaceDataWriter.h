// Writes the face tables for tests and sample data: the part table
// ("facedata.bcv", 15 columns) and the palette table ("clutdata.bcv", 7
// columns) as CSV-binary tables with a title row, the column names in row 1,
// then one row per record, every cell as text.
#pragma once

#include <string>
#include <vector>

namespace zorvtest {

struct FacePartRow {
  std::u16string exported = u"*";
  std::u16string sex = u"MALE";
  std::u16string face = u"M";
  std::u16string expression = u"GLAD";
  std::u16string parts = u"FACE";
  std::u16string amd;
  std::u16string bnd;
  std::u16string imgsrc;
  std::u16string eye = u"0";
  std::u16string choker = u"0";
  std::u16string veska = u"0";
  std::u16string veskapos = u"NONE";
  std::u16string hair = u"0";
  std::u16string mouth = u"0";
  std::u16string loop;
};

struct FaceClutRow {
  std::u16string exported = u"*";
  std::u16string filename;
  std::u16string sex = u"MALE";
  std::u16string size = u"M";
  std::u16string expression = u"GLAD";
  std::u16string parts = u"FACE";
  std::u16string color = u"0";
};

std::string BuildFaceDataTable(const std::vector<FacePartRow>& rows);
std::string BuildFaceClutTable(const std::vector<FaceClutRow>& rows);

}  // namespace zorvtest
