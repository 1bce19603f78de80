// Zorv_CL's real window on the virtual display with a toolkit UI system in
// it, driven frame by frame, and the real mouse and keyboard through xdotool.
#pragma once

#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"
#include "SmokeDesktop.h"
#include "UiKeyMaps.h"
#include "UiTextureSet.h"

#include <CGWScreen.h>
#include <CGWUISystem.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_NDxStateCache.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNFileSys.h>
#include <Win_CWindowsIme.h>
#include <d3dx9image.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace smoketest {

// The build tree this program lies in (the folder holding CMakeCache.txt), or empty.
inline std::filesystem::path BuildTree() {
  std::error_code error;
  for (auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "CMakeCache.txt")) return dir;
    if (dir == dir.parent_path()) break;
  }
  return {};
}

class SdlUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zorvtest::WriteStaticDataFiles(m_folder, "data");
    zorvtest::WriteUiTextureSet(m_folder, "data");
    ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
    ASSERT_TRUE(m_app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    m_window = m_app.m_pMainWnd->m_hWnd;
    char title[256] = {};
    GetWindowTextA(m_window, title, sizeof title);
    ASSERT_TRUE(Xdotool(std::string("search --sync --name '") + title + "' windowfocus --sync"));
    auto* desktop = new CGWScreen;
    desktop->InitScreenWindow(&m_ui, 0, 0, 800, 600, GWS_INPUTPASS);
    ASSERT_TRUE(m_ui.Init(nullptr, desktop));
    m_mapper = qvk::TNref_ptr<qvk::CNKeyMapper>(new qvk::CNKeyMapper);
    m_mapper->Create(g_pGameInterface->m_pKeyMapMan, UiKeyMaps(), nullptr);
    m_mappers = std::make_unique<qvk::CNKeyMapperManager>(g_pGameInterface->m_pKeyMapMan);
    m_mappers->AddKeyMapper(3, m_mapper);
  }
  void TearDown() override {
    m_ui.Term();
    m_mappers.reset();
    m_mapper = qvk::TNref_ptr<qvk::CNKeyMapper>();
    m_ui.ReleaseUIImages();
    m_app.m_bConfirmClose = 0;
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
  }
  // Frames of the UI for a while: window messages, input, dispatch, drawing, presentation.
  void Frames(int count) {
    qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
    IDirect3DDevice9* device = graphics->m_pd3dDevice;
    for (int i = 0; i < count; ++i) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        // The game window passes its messages to the input method itself.
        DispatchMessageA(&msg);
      }
      g_pGameInterface->m_pFileSys->Update();
      g_pGameInterface->m_pKeyMapMan->Update();
      m_mappers->UpdateAll(0);
      m_ui.ProcessInput(m_mapper.Get(), false, 0);
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
      device->BeginScene();
      qvk::NDxSetRenderState(device, D3DRS_ALPHABLENDENABLE, TRUE);
      qvk::NDxSetBlendMode(device, 0);
      m_ui.Draw(graphics, 0);
      device->EndScene();
      graphics->Present();
      Sleep(20);
    }
  }
  // A point of the game window's client area on the X screen.
  std::string At(int x, int y) {
    POINT p{x, y};
    ClientToScreen(m_window, &p);
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }

  // Saves the back buffer as a PNG file in the build tree's artifacts folder.
  void SaveFrame(const char* name) {
    const std::filesystem::path artifacts = BuildTree() / "artifacts";
    std::filesystem::create_directories(artifacts);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(
        g_pGameInterface->m_pGraphics->m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back),
        D3D_OK);
    EXPECT_EQ(
        D3DXSaveSurfaceToFileA((artifacts / name).string().c_str(), D3DXIFF_PNG, back, nullptr, nullptr),
        D3D_OK);
    back->Release();
  }

  ScratchFolder m_folder;
  CZorvAppCl m_app;
  HWND m_window = nullptr;
  CGWUISystem m_ui{800, 600};
  qvk::TNref_ptr<qvk::CNKeyMapper> m_mapper;
  std::unique_ptr<qvk::CNKeyMapperManager> m_mappers;
};

}  // namespace smoketest
