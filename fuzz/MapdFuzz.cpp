// Fuzz target: one input as the map data (MAPD) of a field map, loaded and
// built with a fixed map image info, then asked what the field asks.
#include "support/FieldMapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string mapi = fuzzsupport::CompanionMapi();
  fuzzsupport::RunFieldMap(data, size, reinterpret_cast<const uint8_t*>(mapi.data()), mapi.size());
  return 0;
}
