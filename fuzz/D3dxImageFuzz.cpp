// Fuzz target: the D3DX image-file readers (chosen by content) making a
// texture from any bytes, and the image information of the same bytes.
#include <cstddef>
#include <cstdint>

#include <d3dx9image.h>

#include "support/FuzzGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  D3DXIMAGE_INFO info;
  D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info);
  IDirect3DTexture9* texture = nullptr;
  PALETTEENTRY palette[256];
  D3DXCreateTextureFromFileInMemoryEx(fuzzsupport::FuzzDevice(), data, static_cast<UINT>(size), D3DX_DEFAULT,
                                      D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                      D3DX_FILTER_NONE, 0xFF000000, &info, palette, &texture);
  if (texture != nullptr) texture->Release();
  return 0;
}
