// Writes CSV-binary tables (".bcv") for tests and sample data: the 32-byte
// head and the cells row by row, as UTF-16 (version 2 and above) or code
// page 932 text (below 2), enciphered with "gravel pond" in whole 8-byte
// blocks padded with zeros when the cipher flag is 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

struct CsvbOptions {
  uint16_t version = 2;
  uint32_t cipher = 1;
};

// Every row must have the column count of the first.
std::string BuildCsvb(const std::vector<std::vector<std::u16string>>& rows, const CsvbOptions& options = {});

}  // namespace zorvtest
