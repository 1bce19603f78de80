// A window on the headless host and a windowed device with a lockable back
// buffer, for the Direct3D tests.
#pragma once

#include <d3d9.h>
#include <layer/d3d9_control.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include <vector>

// A pre-transformed vertex (FVF 0x1C4).
struct TLVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse, specular;
  float u, v;
};
constexpr DWORD kTLFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// A seeded sequence for the randomised comparisons of fast and reference paths.
struct Random {
  explicit Random(uint32_t seed) : generator(seed) {}
  uint32_t operator()() { return static_cast<uint32_t>(generator()); }
  int Pick(int n) { return static_cast<int>((*this)() % static_cast<uint32_t>(n)); }
  float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>((*this)() % 10000) / 10000.0f; }
  // Texels of random colour, a third of them with alpha 0, the rest opaque.
  std::vector<uint32_t> Texels(size_t count) {
    std::vector<uint32_t> texels(count);
    for (uint32_t& t : texels) t = (*this)() | (Pick(3) == 0 ? 0 : 0xFF000000u);
    return texels;
  }
  std::mt19937 generator;
};

// The blend presets: operation, source and destination factors.
struct BlendPreset {
  DWORD op, srcBlend, destBlend;
};
constexpr BlendPreset kBlendPresets[] = {
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
    {D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO},
};

class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    layer::d3d9control::Clear();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "D3DTest";
    RegisterClassExA(&info);
    window_ =
        CreateWindowExA(0, "D3DTest", "", WS_OVERLAPPED, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
  }
  void TearDown() override {
    if (device_) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    EXPECT_EQ(d3d_->Release(), 0u);
    DestroyWindow(window_);
    UnregisterClassA("D3DTest", nullptr);
    layer::d3d9control::Clear();
  }

  D3DPRESENT_PARAMETERS Parameters(UINT width, UINT height, D3DFORMAT format, D3DFORMAT depth) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = format;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window_;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = depth != D3DFMT_UNKNOWN;
    p.AutoDepthStencilFormat = depth;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return p;
  }

  void MakeDevice(UINT width = 16, UINT height = 16, D3DFORMAT format = D3DFMT_X8R8G8B8,
                  D3DFORMAT depth = D3DFMT_UNKNOWN, DWORD behavior = D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                  D3DDEVTYPE type = D3DDEVTYPE_HAL) {
    D3DPRESENT_PARAMETERS p = Parameters(width, height, format, depth);
    ASSERT_EQ(d3d_->CreateDevice(0, type, window_, behavior, &p, &device_), D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetFVF(kTLFvf);
  }

  // The back buffer as ARGB (formats of 16 bits expanded).
  std::vector<uint32_t> Pixels() {
    IDirect3DSurface9* back = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> out;
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (UINT x = 0; x < desc.Width; ++x) {
        if (desc.Format == D3DFMT_X8R8G8B8 || desc.Format == D3DFMT_A8R8G8B8) {
          out.push_back(row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) |
                        (uint32_t(row[x * 4 + 3]) << 24));
        } else {
          out.push_back(row[x * 2] | (row[x * 2 + 1] << 8));  // the raw 16-bit value
        }
      }
    }
    back->UnlockRect();
    back->Release();
    return out;
  }

  // The back buffer as Pixels gives it, followed by the depth values.
  std::vector<uint32_t> PixelsAndDepths() {
    std::vector<uint32_t> out = Pixels();
    IDirect3DSurface9* depth = nullptr;
    EXPECT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    const std::vector<uint32_t> depths = layer::d3d9control::DepthValues(depth);
    depth->Release();
    out.insert(out.end(), depths.begin(), depths.end());
    return out;
  }

  // Releases the texture, then the device, which holds no other reference.
  void ReleaseDevice(IDirect3DTexture9* texture) {
    texture->Release();
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }

  // The back buffer, once the texture and the device are released.
  std::vector<uint32_t> PixelsAndRelease(IDirect3DTexture9* texture) {
    std::vector<uint32_t> pixels = Pixels();
    ReleaseDevice(texture);
    return pixels;
  }

  // A quad as a strip in Direct3D's order: bottom-left, top-left, bottom-right, top-right.
  HRESULT Quad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z = 0.5f, float u0 = 0,
               float v0 = 0, float u1 = 1, float v1 = 1, float rhwTop = 1, float rhwBottom = 1) {
    TLVertex v[4] = {{x0, y1, z, rhwBottom, colour, 0, u0, v1},
                     {x0, y0, z, rhwTop, colour, 0, u0, v0},
                     {x1, y1, z, rhwBottom, colour, 0, u1, v1},
                     {x1, y0, z, rhwTop, colour, 0, u1, v0}};
    return device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
  }

  void SetBlend(const BlendPreset& preset) {
    device_->SetRenderState(D3DRS_BLENDOP, preset.op);
    device_->SetRenderState(D3DRS_SRCBLEND, preset.srcBlend);
    device_->SetRenderState(D3DRS_DESTBLEND, preset.destBlend);
  }

  // Draws a scene (given whether to take the fast paths; it answers the back
  // buffer) by the reference path and by the fast paths with SSE2 and with
  // AVX2 steps: every pixel must agree.
  static void ExpectFastMatchesReference(const std::function<std::vector<uint32_t>(bool fast)>& scene,
                                         const std::string& what) {
    const std::vector<uint32_t> reference = scene(false);
    for (bool avx2 : {false, true}) {
      layer::d3d9control::UseAvx2(avx2);
      const std::vector<uint32_t> fast = scene(true);
      int differing = 0;
      for (size_t i = 0; i < reference.size(); ++i) differing += reference[i] != fast[i];
      EXPECT_EQ(differing, 0) << what << " avx2 " << avx2;
    }
  }

  // Additive blending, so that a pixel drawn twice shows it.
  void CountDraws() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  // A texture of the given ARGB texels in A8R8G8B8 (managed pool).
  IDirect3DTexture9* MakeTexture(UINT width, UINT height, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(
        device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
      for (UINT x = 0; x < width; ++x) {
        uint32_t c = texels[y * width + x];
        for (int b = 0; b < 4; ++b) row[x * 4 + b] = static_cast<uint8_t>(c >> (8 * b));
      }
    }
    texture->UnlockRect(0);
    return texture;
  }

  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};
