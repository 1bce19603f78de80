// Fuzz target: the engine's TIM reader making a texture from any bytes,
// with a palette given and without.
#include <cstddef>
#include <cstdint>

#include "DX9_fnNCreateTextureTIM.h"
#include "support/FuzzGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::DecodeWith(qvk::fnNCreateTextureTIM, data, size);
  return 0;
}
