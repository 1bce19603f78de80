// A graphics object with a device on the headless host for the targets that
// make textures, made once per run and kept to its end.
#pragma once

#include <DX9_CNDxGraphics.h>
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

}  // namespace fuzzsupport
