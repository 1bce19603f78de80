// A graphics object with a windowed 32-bit 800x600 device on the headless
// host, for the tests of what draws and makes textures; the reports it gave
// through DisplayError, and the device's loss, reset and re-creation.
#pragma once

#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_CNDxGraphics.h>
#include <Sys_CustomAssert.h>
#include <layer/d3d9_control.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

class GraphicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    layer::headless::Reset();
    layer::d3d9control::Clear();
    Errors().clear();
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "GraphicsFixture";
    RegisterClassExA(&info);
    window_ = CreateWindowExA(0, "GraphicsFixture", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    graphics_.SetDisplayErrorCallback(Record);
    ASSERT_EQ(graphics_.Create(nullptr, window_, 800, 600, 32, 0, 1, 256), S_OK);
    device_ = graphics_.m_pd3dDevice;
  }
  void TearDown() override {
    graphics_.Shutdown();
    DestroyWindow(window_);
    UnregisterClassA("GraphicsFixture", nullptr);
    layer::d3d9control::Clear();
  }

  // Lost, then reset: default-pool objects are dropped and restored.
  void ResetDevice() {
    layer::d3d9control::LoseDevices();
    graphics_.Present();
    layer::d3d9control::EndDeviceLoss();
    graphics_.RestoreLostDevice();
    graphics_.RestoreLostDevice();
    device_ = graphics_.m_pd3dDevice;
  }
  // Destroyed, then created again: every device object is dropped and restored.
  void RecreateDevice() {
    graphics_.Cleanup3DEnvironment();
    ASSERT_EQ(graphics_.Create3DEnvironment(0), S_OK);
    device_ = graphics_.m_pd3dDevice;
  }

  // The texels of level 0 as ARGB (A8R8G8B8 and X8R8G8B8 textures).
  static std::vector<uint32_t> Texels(IDirect3DTexture9* texture) {
    std::vector<uint32_t> out;
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc)) ||
        FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
      return out;
    for (UINT y = 0; y < desc.Height; ++y) {
      const auto* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
      for (UINT x = 0; x < desc.Width; ++x) {
        uint32_t v = 0;
        std::memcpy(&v, row + x * 4, 4);
        out.push_back(v);
      }
    }
    texture->UnlockRect(0);
    return out;
  }

  // The back buffer as ARGB.
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> out;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return out;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
      for (UINT y = 0; y < 600; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                            size_t(y) * locked.Pitch);
        out.insert(out.end(), row, row + 800);
      }
      back->UnlockRect();
    }
    back->Release();
    return out;
  }

  static std::vector<std::pair<HRESULT, std::string>>& Errors() {
    static std::vector<std::pair<HRESULT, std::string>> errors;
    return errors;
  }
  static HRESULT Record(HRESULT result, int type, const char* text) {
    if (type == 3) Errors().emplace_back(result, text ? text : "");
    return result;
  }

  HWND window_ = nullptr;
  qvk::CNDxGraphics graphics_;
  IDirect3DDevice9* device_ = nullptr;
};
