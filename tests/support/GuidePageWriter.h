// Writes guide-book page files for tests and sample data: CSV-binary tables
// whose rows are padded with empty cells to the longest row.
#pragma once

#include <string>
#include <vector>

namespace zorvtest {

using GuideRows = std::vector<std::vector<std::u16string>>;

std::string BuildGuidePage(const GuideRows& rows);
// The page file's name below the data root ("Help/vpd0012.bcv").
std::string GuidePageName(int number);

}  // namespace zorvtest
