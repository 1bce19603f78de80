// A Direct3D device on the headless host for the targets that make
// textures, made once per run and kept to its end.
#pragma once

#include <d3d9.h>
#include <layer/headless.h>

#include <cstdlib>

namespace fuzzsupport {

inline IDirect3DDevice9* FuzzDevice() {
  static IDirect3DDevice9* const device = [] {
    layer::headless::Reset();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "FuzzDevice";
    RegisterClassExA(&info);
    HWND window =
        CreateWindowExA(0, "FuzzDevice", "", WS_OVERLAPPED, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 16;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    IDirect3DDevice9* made = nullptr;
    if (d3d == nullptr || d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                            &p, &made) != D3D_OK)
      std::abort();
    return made;
  }();
  return device;
}

}  // namespace fuzzsupport
