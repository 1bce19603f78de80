// Fuzz target: the refine slot description (message 376), the whole input
// taken as one message.
#include <cstddef>
#include <cstdint>

#include "Item/RefineSlotInfoMsg.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  t_RefineSlotInfo info;
  DecodeRefineSlotInfo(data, size, &info);
  return 0;
}
