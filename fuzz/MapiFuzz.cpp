// Fuzz target: one input as the map image info (MAPI) of a field map, loaded
// and built with a fixed map data whose layers name tiles and objects 0 to 15,
// then asked what the field asks.
#include "support/FieldMapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string mapd = fuzzsupport::CompanionMapd();
  fuzzsupport::RunFieldMap(reinterpret_cast<const uint8_t*>(mapd.data()), mapd.size(), data, size);
  return 0;
}
