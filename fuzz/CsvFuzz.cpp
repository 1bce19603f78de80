// Fuzz target: CSV text of both widths, every separator kind.
#include "Sys_CNCsvFile.h"
#include "Sys_CNCsvTextFileW.h"
#include "Sys_CustomAssert.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Takes the separator format from the first byte modulo 3, then parses the remaining bytes as
// narrow text and again as 16-bit text, evening out the rows each time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  if (size < 1) return 0;
  int format = data[0] % 3;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  qvk::CNCsvFile csv;
  csv.Parse(text.data(), static_cast<int>(text.size()), format);
  csv.NormalizeRows();

  // An odd last byte is dropped: 5 bytes make 2 units.
  std::u16string wide(text.size() / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8);
  qvk::CNCsvTextFileW csvW;
  csvW.Parse(wide.data(), static_cast<int>(wide.size()), format);
  csvW.NormalizeRows();
  return 0;
}
