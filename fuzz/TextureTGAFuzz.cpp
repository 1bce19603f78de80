// Fuzz target: the engine's TGA reader making a texture from any bytes,
// with a palette given and without.
#include <cstddef>
#include <cstdint>

#include "DX9_fnNCreateTextureTGA.h"
#include "support/FuzzGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PALETTEENTRY source[256] = {};
  PALETTEENTRY palette[256];
  int32_t used = 0;
  for (int valid : {0, 1}) {
    IDirect3DTexture9* texture = nullptr;
    qvk::fnNCreateTextureTGA(fuzzsupport::FuzzGraphics(), 0, D3DFMT_A8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 1,
                             0, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, "fuzz", 0, data,
                             static_cast<int32_t>(size), D3DFMT_UNKNOWN, 0, 0, valid ? source : nullptr,
                             valid, palette, &used, &texture);
    if (texture != nullptr) texture->Release();
  }
  return 0;
}
