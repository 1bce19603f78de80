// What a benchmark's set-up checks was drawn: the pixels of the 800x600
// back buffer other than the colour it was cleared to.
#pragma once

#include <d3d9.h>

#include <cstdint>

inline uint32_t PaintedPixels(IDirect3DDevice9* device, uint32_t dwClear) {
  IDirect3DSurface9* back = nullptr;
  uint32_t n = 0;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return 0;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    for (UINT y = 0; y < 600; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                          size_t(y) * locked.Pitch);
      for (UINT x = 0; x < 800; ++x) n += row[x] != dwClear;
    }
    back->UnlockRect();
  }
  back->Release();
  return n;
}
