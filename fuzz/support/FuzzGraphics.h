// A graphics object with a device on the headless host for the targets that
// make textures, made once per run and kept to its end.
#pragma once

#include <DX9_CNDxGraphics.h>
#include <DX9_CNDxStdTexture.h>
#include <Sys_CustomAssert.h>
#include <layer/headless.h>

#include <cstdlib>

namespace fuzzsupport {

inline qvk::CNDxGraphics* FuzzGraphics() {
  static qvk::CNDxGraphics* const graphics = [] {
    qvk::NSetAssertOptions(11);
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "FuzzGraphics";
    RegisterClassExA(&info);
    HWND window = CreateWindowExA(0, "FuzzGraphics", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    auto* made = new qvk::CNDxGraphics;
    if (made->Create(nullptr, window, 800, 600, 32, 0, 1, 256) != S_OK) std::abort();
    return made;
  }();
  return graphics;
}

inline IDirect3DDevice9* FuzzDevice() {
  return FuzzGraphics()->m_pd3dDevice;
}

// Runs a decode callback over the input, with a palette given and without.
inline void DecodeWith(qvk::CreateTextureCallback decode, const uint8_t* data, size_t size) {
  PALETTEENTRY source[256] = {};
  PALETTEENTRY palette[256];
  int32_t used = 0;
  for (int valid : {0, 1}) {
    IDirect3DTexture9* texture = nullptr;
    decode(FuzzGraphics(), 0, D3DFMT_A8R8G8B8, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DPOOL_MANAGED,
           D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, "fuzz", 0, data, static_cast<int32_t>(size), D3DFMT_UNKNOWN,
           0, 0, valid ? source : nullptr, valid, palette, &used, &texture);
    if (texture != nullptr) texture->Release();
  }
}

}  // namespace fuzzsupport
