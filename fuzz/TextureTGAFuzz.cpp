// Fuzz target: the engine's TGA reader making a texture from any bytes,
// with a palette given and without.
#include <cstddef>
#include <cstdint>

#include "DX9_fnNCreateTextureTGA.h"
#include "support/FuzzGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::DecodeWith(qvk::fnNCreateTextureTGA, data, size);
  return 0;
}
