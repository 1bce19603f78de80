// Fuzz target: CSV files loaded by both tables with the encoding detected
// (from the first 1024 bytes or the whole file) or forced, and the separator
// detected; every cell is read. The first byte picks the options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Sys_CNCsvFile.h"
#include "Sys_CNCsvTextFileW.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

namespace {

template <class Table>
void Load(Table& table, const std::string& path, int encoding, bool wholeFile) {
  if (!table.Load(path.c_str(), qvk::NCSV_FORMAT_DETECT, encoding, wholeFile)) return;
  table.NormalizeRows();
  // Every row is as wide as the table once evened out.
  for (int index = 0; auto* pRow = table.GetRow(index); ++index) {
    if (pRow->size() < static_cast<size_t>(table.m_nColumns)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 1) return 0;
  const int encoding = data[0] % 4;
  const bool wholeFile = (data[0] & 4) != 0;
  const std::string path = fuzzsupport::WriteInputFile("in.csv", data + 1, size - 1);
  qvk::CNCsvFile narrow;
  Load(narrow, path, encoding, wholeFile);
  qvk::CNCsvTextFileW wide;
  Load(wide, path, encoding, wholeFile);
  return 0;
}
