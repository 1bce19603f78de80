// Fuzz target: the TIM colour-table and CLT2 palette readers over any bytes.
#include <cstddef>
#include <cstdint>

#include "DX9_NTimClut.h"
#include "Sys_CustomAssert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvk::NSetAssertOptions(11);
  PALETTEENTRY palette[256];
  qvk::NConvertTimClut(data, static_cast<uint32_t>(size), palette);
  qvk::NReadClt2Palette(data, static_cast<uint32_t>(size), palette);
  return 0;
}
