// Fuzz target: a packed archive image through the checks, deciphering and
// member lookups that follow its load.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Gam_Pkd.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  std::vector<uint8_t> bytes(data, data + size);
  qvk::CNPkdImage image(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (image.IsValidHead()) image.CheckLayout(false);
  if (image.Open("brim tav") == qvk::NPKD_FAIL_HEAD) return 0;
  for (uint32_t i = 0; i <= image.GetEntryCount() && i < 64; ++i) {
    image.GetEntryName(i);
    image.GetEntryData(i);
  }
  return 0;
}
