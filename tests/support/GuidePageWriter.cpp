/*
 * Squares a copy of the rows off before BuildCsvb serialises it, and formats the numbered page
 * name.
 */
#include "GuidePageWriter.h"

#include "CsvbWriter.h"

#include <algorithm>
#include <cstdio>

namespace zorvtest {

std::string BuildGuidePage(const GuideRows& rows) {
  // Starting at one keeps a table without cells one column wide.
  size_t columns = 1;
  for (const auto& row : rows) columns = std::max(columns, row.size());
  GuideRows padded = rows;
  for (auto& row : padded) row.resize(columns);
  return BuildCsvb(padded);
}

std::string GuidePageName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Help/vpd%04d.bcv", number);
  return name;
}

}  // namespace zorvtest
