// Fuzz target: records 129 of the battle chain read by the chain display,
// one after another from the input (each a 16-bit length in front), with a
// frame stepped after each.
#include <cstddef>
#include <cstdint>

#include "Battle/CBtlChainDisplay.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CBtlChainDisplay chain;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    chain.OnRecord(data + at, take);
    chain.Update();
    chain.GetBarWidth();
    at += take;
  }
  return 0;
}
