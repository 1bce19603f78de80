// What a benchmark's set-up checks was drawn: the pixels of the 800x600
// back buffer other than the colour it was cleared to.
#pragma once

#include <d3d9.h>
#include <layer/d3d9_control.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The clear colour as the buffer holds it, with the mask of its colour bits;
// false for a format the check does not read.
inline bool BufferColour(D3DFORMAT format, uint32_t dwArgb, uint32_t* pValue, uint32_t* pMask) {
  const uint32_t r = (dwArgb >> 16) & 0xFF, g = (dwArgb >> 8) & 0xFF, b = dwArgb & 0xFF;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      *pValue = dwArgb, *pMask = 0xFFFFFF;
      return true;
    case D3DFMT_R5G6B5:
      *pValue = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3, *pMask = 0xFFFF;
      return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      *pValue = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3, *pMask = 0x7FFF;
      return true;
    default:
      return false;
  }
}

inline uint32_t PaintedPixels(IDirect3DDevice9* device, uint32_t dwClear) {
  IDirect3DSurface9* back = nullptr;
  uint32_t n = 0;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return 0;
  D3DSURFACE_DESC desc{};
  uint32_t clear = 0, mask = 0;
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(back->GetDesc(&desc)) && BufferColour(desc.Format, dwClear, &clear, &mask) &&
      SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    const bool wide = mask == 0xFFFFFF;
    for (UINT y = 0; y < 600; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
      for (UINT x = 0; x < 800; ++x) {
        const uint32_t pixel = wide ? reinterpret_cast<const uint32_t*>(row)[x]
                                    : reinterpret_cast<const uint16_t*>(row)[x];
        n += ((pixel ^ clear) & mask) != 0;
      }
    }
    back->UnlockRect();
  }
  back->Release();
  return n;
}

// A digest (FNV-1a) of the back buffer's rows as they are: two runs that draw
// the same frames give the same value, so a change to the drawing that should
// not move a pixel can be checked against the code before it. With a path,
// the buffer is also written there as a binary PPM (R5G6B5 and 32-bit only).
inline uint64_t BackBufferDigest(IDirect3DDevice9* device, const char* ppmPath = nullptr) {
  IDirect3DSurface9* back = nullptr;
  uint64_t h = 1469598103934665603ull;
  if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return 0;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked;
  if (SUCCEEDED(back->GetDesc(&desc)) && SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    const bool wide = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
    const size_t bytes = size_t(desc.Width) * (wide ? 4 : 2);
    FILE* ppm = ppmPath != nullptr ? std::fopen(ppmPath, "wb") : nullptr;
    if (ppm != nullptr) std::fprintf(ppm, "P6\n%u %u\n255\n", desc.Width, desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
      for (size_t i = 0; i < bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
      for (UINT x = 0; ppm != nullptr && x < desc.Width; ++x) {
        uint32_t argb = 0;
        if (wide) {
          argb = reinterpret_cast<const uint32_t*>(row)[x];
        } else {
          const uint32_t v = reinterpret_cast<const uint16_t*>(row)[x];
          argb = ((v >> 11) << 19) | (((v >> 5) & 63) << 10) | ((v & 31) << 3);
        }
        const unsigned char rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
        std::fwrite(rgb, 1, 3, ppm);
      }
    }
    if (ppm != nullptr) std::fclose(ppm);
    back->UnlockRect();
  }
  back->Release();
  return h;
}

// The back buffer's digest told on stderr under the benchmark's name, with
// the raster threads that drew it, the picture written where ZORV_BENCH_PPM
// names (run the benchmark alone).
inline void TellBackBufferDigest(const char* pszWhat, IDirect3DDevice9* device) {
  const uint64_t digest = BackBufferDigest(device, std::getenv("ZORV_BENCH_PPM"));
  std::fprintf(stderr, "%s (%d raster threads): back buffer %016llx\n", pszWhat,
               layer::d3d9control::RasterThreadCount(), static_cast<unsigned long long>(digest));
}
