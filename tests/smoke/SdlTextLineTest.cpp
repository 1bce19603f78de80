// A line of Japanese text drawn through the font manager and presented in the
// real window; the X server's pixels are kept as artifacts/text-line.png in
// the build folder, for CI to keep.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>
#include <d3dx9image.h>
#include <layer/host.h>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlScreen.h"

#include <filesystem>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

TEST(SdlTextLine, AJapaneseLineReachesTheScreen) {
  const std::filesystem::path shot = std::filesystem::path(ZORV_ARTIFACTS_DIR) / "text-line.png";
  ScratchFolder folder;
  zorvtest::WriteStaticDataFiles(folder, "data");
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  qvk::CNDxGraphics* graphics = g_pGameInterface->m_pGraphics;
  IDirect3DDevice9* device = graphics->m_pd3dDevice;
  auto* font = new qvk::CNStdFont(graphics);
  char face[32] = {};
  WideCharToMultiByte(932, 0, u"ＭＳ ゴシック", -1, face, sizeof(face), nullptr, nullptr);
  ASSERT_TRUE(font->Create(face, SHIFTJIS_CHARSET, 24, qvk::NFONT_ANTIALIASED | qvk::NFONT_EDGE, nullptr, 512,
                           512, 4, 0xFFFFFF, 0, 0x202020));
  ASSERT_EQ(g_pGameInterface->m_pFontMan->AddFont(1, qvk::TNref_ptr<qvk::CNFont>(font)), 1);

  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
  device->BeginScene();
  qvk::NDxSetRenderState(device, D3DRS_ALPHATESTENABLE, TRUE);
  qvk::NDxSetRenderState(device, D3DRS_ALPHAREF, 0x80);
  qvk::NDxSetRenderState(device, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  const char16_t* line = u"ゾーヴへようこそ！ Lv.99 ①～";
  EXPECT_EQ(g_pGameInterface->m_pFontMan->DrawTextW(device, 40, 280, nullptr, 1, line, -1, 0xFFFFFFFF), 0);
  device->EndScene();
  ASSERT_EQ(graphics->Present(), S_OK);
  EXPECT_GT(SaveScreen(window, device, kWidth, kHeight, shot), 500);

  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
