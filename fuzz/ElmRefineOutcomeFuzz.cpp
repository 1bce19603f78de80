// Fuzz target: the elemental synthesis outcome (368), read only inside the
// message whatever its length.
#include <cstddef>
#include <cstdint>

#include "Sys_CustomAssert.h"
#include "Ui/CGWElementalRefine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  uint32_t outcome = 0;
  const bool read = DecodeElmRefineOutcome(data, size, &outcome);
  if (read != (size >= 44)) __builtin_trap();
  return 0;
}
