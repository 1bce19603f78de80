// Fuzz target: a CSV-binary table read from a file, then handed to the wide
// CSV table as its readers do.
#include <cstddef>
#include <cstdint>

#include "CCsvbFile.h"
#include "Sys_CNCsvFileW.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CCsvbFile table;
  if (table.Load(fuzzsupport::WriteInputFile("in.bcv", data, size).c_str())) {
    qvk::CNCsvFileW csv;
    csv.BuildFromCells(table.GetCells(), table.GetColumnCount(), table.GetRowCount());
    table.GetCell(table.GetRowCount() - 1, table.GetColumnCount() - 1);
  }
  return 0;
}
