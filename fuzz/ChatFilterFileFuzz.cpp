// Fuzz target: chatfilter.cfs through the chat type filter's reader, then
// its queries and a rewrite of what it took.
#include <cstddef>
#include <cstdint>

#include "Chat/CChatTypeFilter.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  CChatTypeFilter filter;
  filter.Reset();
  if (filter.ReadBytes(data, size)) {
    for (uint32_t window = 0; window <= 4; ++window)
      for (uint32_t type = 0; type <= 24; ++type) filter.IsHidden(window, type);
    filter.MakeBytes();
  }
  return 0;
}
