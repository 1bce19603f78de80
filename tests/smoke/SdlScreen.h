// The client area as the X server shows it: its pixels, and a PNG of them
// saved through a surface of the device. Include after gtest (Xlib's macros).
#pragma once

#include "SdlDisplay.h"

#include <d3d9.h>
#include <d3dx9image.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// The client area's pixels (RGB), or empty.
inline std::vector<uint32_t> ScreenPixels(HWND window, int width, int height) {
  Display* display = SdlDisplay();
  if (display == nullptr) return {};
  XSync(display, False);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (image != nullptr) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
    XDestroyImage(image);
  }
  return pixels;
}

// The client area saved as a PNG; the number of pixels that are not black,
// -1 when it failed.
inline int SaveScreen(HWND window, IDirect3DDevice9* device, int width, int height,
                      const std::filesystem::path& path) {
  const std::vector<uint32_t> pixels = ScreenPixels(window, width, height);
  IDirect3DSurface9* surface = nullptr;
  if (pixels.empty() || FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8,
                                                                   D3DPOOL_SYSTEMMEM, &surface, nullptr)))
    return -1;
  D3DLOCKED_RECT locked{};
  int lit = -1;
  if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
    lit = 0;
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < width; ++x) {
        row[x] = 0xFF000000u | pixels[size_t(y) * width + x];
        lit += pixels[size_t(y) * width + x] != 0 ? 1 : 0;
      }
    }
    surface->UnlockRect();
    std::filesystem::create_directories(path.parent_path());
    if (FAILED(D3DXSaveSurfaceToFileA(path.string().c_str(), D3DXIFF_PNG, surface, nullptr, nullptr)))
      lit = -1;
  }
  surface->Release();
  return lit;
}
