// Fuzz target: one input as a window-positions file, read into registered
// records and written back out.
#include <cstddef>
#include <cstdint>

#include "Sys_CustomAssert.h"
#include "Ui/CGWWndPosData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CGWWndPosData positions(nullptr, "unused.psl");
  for (uint32_t id : {2u, 4u, 5u, 13u, 46u, 75u}) positions.Register(id, 7, false);
  positions.ReadBytes(data, size);
  positions.MakeBytes(true);
  return 0;
}
