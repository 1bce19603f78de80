// Fuzz target: the members' looks of the party's rank data answer (193),
// whose count must stay inside the message.
#include <cstddef>
#include <cstdint>

#include "Social/PartyRankData.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  const size_t uRoom = size >= 32 ? (size - 32) / 160 : 0;
  if (ReadRankData(data, size).size() > uRoom) __builtin_trap();
  return 0;
}
