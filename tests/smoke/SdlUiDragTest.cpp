// A toolkit window in Zorv_CL's real window on the virtual display: dragged
// by its caption with the real mouse (xdotool) it moves, and its close box
// closes it. The frame after the drag is saved to the build tree's artifacts.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"
#include "UiKeyMaps.h"
#include "UiTextureSet.h"

#include <CGWScreen.h>
#include <CGWUISystem.h>
#include <DX9_CNDxGraphics.h>
#include <DX9_NDxStateCache.h>
#include <Gam_CNFileSys.h>
#include <Dx8_CNKeyMapManager.h>
#include <Dx8_CNKeyMapperManager.h>
#include <d3dx9image.h>
#include <layer/host.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

bool Xdotool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// The build tree this program lies in (the folder holding CMakeCache.txt), or empty.
std::filesystem::path BuildTree() {
  std::error_code error;
  for (auto dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "CMakeCache.txt")) return dir;
    if (dir == dir.parent_path()) break;
  }
  return {};
}

class Panel : public CGWBase {};

class SdlUiDrag : public ::testing::Test {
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
    ASSERT_TRUE(m_ui.Init(desktop));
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

  ScratchFolder m_folder;
  CZorvAppCl m_app;
  HWND m_window = nullptr;
  CGWUISystem m_ui{800, 600};
  qvk::TNref_ptr<qvk::CNKeyMapper> m_mapper;
  std::unique_ptr<qvk::CNKeyMapperManager> m_mappers;
};

TEST_F(SdlUiDrag, ACaptionDragMovesTheWindowAndTheCloseBoxClosesIt) {
  Panel frame;
  ASSERT_TRUE(frame.Create(&m_ui, u"drag", 200, 150, 300, 200,
                           GWS_OVERLAPPED | GWS_VISIBLE | GWS_CAPTION | GWS_CLOSEBOX | GWS_BORDER | GWS_SKINBACK,
                           0, nullptr, nullptr, 0, 0, 0));
  frame.SetBackColor(0xFF808040);
  m_ui.GetImageSrc()->LoadAll();
  Frames(10);
  // Press on the caption, move by (60, 40), release.
  ASSERT_TRUE(Xdotool("mousemove --sync " + At(250, 160)));
  Frames(5);
  ASSERT_TRUE(Xdotool("mousedown 1"));
  Frames(5);
  for (int step = 1; step <= 4; ++step) {
    ASSERT_TRUE(Xdotool("mousemove --sync " + At(250 + 15 * step, 160 + 10 * step)));
    Frames(3);
  }
  ASSERT_TRUE(Xdotool("mouseup 1"));
  Frames(5);
  RECT rc;
  frame.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, 260);
  EXPECT_EQ(rc.top, 190);
  EXPECT_EQ(rc.right - rc.left, 300);

  const std::filesystem::path artifacts = BuildTree() / "artifacts";
  std::filesystem::create_directories(artifacts);
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(g_pGameInterface->m_pGraphics->m_pd3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  EXPECT_EQ(D3DXSaveSurfaceToFileA((artifacts / "ui_drag.png").string().c_str(), D3DXIFF_PNG, back, nullptr, nullptr),
            D3D_OK);
  back->Release();

  // The close box sits 20 from the right edge and 4 down, 16 square.
  ASSERT_TRUE(Xdotool("mousemove --sync " + At(rc.right - 12, rc.top + 12)));
  Frames(5);
  ASSERT_TRUE(Xdotool("mousedown 1"));
  Frames(5);
  ASSERT_TRUE(Xdotool("mouseup 1"));
  Frames(5);
  EXPECT_FALSE(frame.IsCreated());
}

}  // namespace
