/*
 * Turns face records into grids of text cells and passes them to BuildCsvb with its default
 * options.
 */
#include "FaceDataWriter.h"

#include "CsvbWriter.h"

namespace zorvtest {

namespace {

using Grid = std::vector<std::vector<std::u16string>>;

// The title row as wide as the names.
Grid Head(std::vector<std::u16string> names, const std::u16string& title) {
  // Rows must match the first in width, so empty cells follow the title. The names must not be
  // empty, as cell 0 is written.
  std::vector<std::u16string> titleRow(names.size());
  titleRow[0] = title;
  return {titleRow, std::move(names)};
}

}  // namespace

std::string BuildFaceDataTable(const std::vector<FacePartRow>& rows) {
  Grid grid = Head({u"EXPORT", u"SEX", u"FACE", u"EXPRESSION", u"PARTS", u"AMD", u"BND", u"IMGSRC", u"EYE",
                    u"CHOKER", u"VESKA", u"VESKAPOS", u"HAIR", u"MOUTH", u"LOOP"},
                   u"facedata");
  // A cell belongs to its column by position alone, so this order must match the names above.
  for (const FacePartRow& r : rows)
    grid.push_back({r.exported, r.sex, r.face, r.expression, r.parts, r.amd, r.bnd, r.imgsrc, r.eye, r.choker,
                    r.veska, r.veskapos, r.hair, r.mouth, r.loop});
  return BuildCsvb(grid);
}

std::string BuildFaceClutTable(const std::vector<FaceClutRow>& rows) {
  Grid grid = Head({u"EXPORT", u"FILENAME", u"SEX", u"SIZE", u"EXPRESSION", u"PARTS", u"COLOR"}, u"clutdata");
  for (const FaceClutRow& r : rows)
    grid.push_back({r.exported, r.filename, r.sex, r.size, r.expression, r.parts, r.color});
  return BuildCsvb(grid);
}

}  // namespace zorvtest
