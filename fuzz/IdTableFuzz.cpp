// Fuzz target: one file read as each of the ID-data tables (IDTB, CRSD,
// NNTB), and the look-ups on what loaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CIdTable.h"
#include "CNamePairList.h"
#include "CResSetTable.h"
#include "Sys_CustomAssert.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const std::string file = fuzzsupport::WriteInputFile("in.idt", data, size);
  const char* path = file.c_str();
  CIdTable ids;
  if (ids.Load(path)) ids.FindId(ids.GetCount() ? ids.GetRecords()[0].m_strName.c_str() : "");
  CResSetTable sets;
  if (sets.Load(path)) sets.FindName(1);
  CNamePairList pairs;
  pairs.Load(path);
  return 0;
}
