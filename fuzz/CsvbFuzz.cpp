// Fuzz target: a CSV-binary table read from a file, then handed to the wide
// CSV table as its readers do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "CCsvbFile.h"
#include "Sys_CNCsvFileW.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  static const std::string path = "/tmp/fuzz-csvb-" + std::to_string(getpid()) + ".bcv";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  CCsvbFile table;
  if (table.Load(path.c_str())) {
    qvk::CNCsvFileW csv;
    csv.BuildFromCells(table.GetCells(), table.GetColumnCount(), table.GetRowCount());
    table.GetCell(table.GetRowCount() - 1, table.GetColumnCount() - 1);
  }
  return 0;
}
