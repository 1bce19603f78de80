// Zorv_CL's start-up registration on a real display: after the start-up mode
// has registered the cursors and loaded the faces, the animated cursor and a
// face portrait are drawn and presented in the SDL window; the X server's
// pixels show the cursor's frames change and the face in place, and are kept
// as artifacts/startup-sprites.png in the build folder.
#include "CAnimCursorManager.h"
#include "CCharaFace.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"

#include "AnmdWriter.h"
#include "BnkdWriter.h"
#include "FaceDataWriter.h"
#include "GameDataFiles.h"
#include "PkdfWriter.h"
#include "ScratchFolder.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNBaseGame.h>
#include <Gam_CNFileSys.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <layer/host.h>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) clash with gtest's names.
#include "SdlScreen.h"

namespace {

using namespace zorvtest;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// The cursor: image 0 (red) for five steps, then image 1 (blue); the face: one green square.
void WriteSpriteFiles(const ScratchFolder& folder) {
  folder.Write("data/resource/icom.bnd",
               BuildBnkd({BnkdSolid("red", 16, 16, kRed), BnkdSolid("blue", 16, 16, kBlue)}));
  const std::string cursor = BuildAnmdImage(
      {{0, 0, {AnmdImagePart(0, 0, 0, 0, 16, 16, 0)}}, {0, 0, {AnmdImagePart(0, 0, 0, 0, 16, 16, 1)}}},
      {{10, {{10, {{0, 0}, {5, 1}}}}}});
  folder.Write("data/resource/cursor_amd.pkd", BuildPkdf({{"normal.amd", cursor}}));
  folder.Write("data/resource/face.bnd", BuildBnkd({BnkdSolid("green", 32, 32, kGreen)}));
  folder.Write("data/resource/faceamd.pkd",
               BuildPkdf({{"face.amd", BuildAnmdImage({{0, 0, {AnmdImagePart(0, 0, 0, 0, 32, 32, 0)}}},
                                                      {{60, {{60, {{0, 0}}}}}})}}));
  FacePartRow face;
  face.amd = u"face.amd";
  face.bnd = u"face.bnd";
  folder.Write("data/resource/facedata.bcv", BuildFaceDataTable({face}));
}

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
  return pixels.empty() ? 0xDEADBEEF : pixels[size_t(y) * kWidth + x];
}

TEST(SdlStartupSprites, TheCursorAnimatesAndTheFaceShowsInTheWindow) {
  ScratchFolder folder;
  WriteStaticDataFiles(folder, "data");
  WriteSpriteFiles(folder);
  ASSERT_TRUE(layer::UseHost(layer::SdlHost()));
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  HWND window = app.m_pMainWnd->m_hWnd;
  qvk::CNBaseGame* game = g_pGameInterface->m_pBaseGame;
  CGameContextCl* context = GetGameContext();
  for (int i = 0; i < 100 && context->m_pTaskSys->GetTaskCtrl()->GetMode() != 2; ++i) game->ExecFrame();
  ASSERT_EQ(context->m_pTaskSys->GetTaskCtrl()->GetMode(), 2u);

  CAnimCursorManager& cursor = *context->m_pAnimCursor;
  // The input task has been animating the normal cursor: show it afresh.
  cursor.SetCursor(0);
  cursor.SetCursor(1);
  CCharaFace face(context->m_pFaceData);
  const t_CharaAppearance look;
  ASSERT_TRUE(face.Build(&look, 0));
  ASSERT_NE(face.GetPart(CCharaFace::SLOT_FACE), nullptr);
  IDirect3DDevice9* device = g_pGameInterface->m_pGraphics->m_pd3dDevice;
  const auto show = [&] {
    for (int pass = 0; pass < 3; ++pass) {  // loads queue on the first draws
      g_pGameInterface->m_pFileSys->WaitAll(true);
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
      device->BeginScene();
      cursor.Draw(device, 100, 100);
      face.Draw(device, 300, 200, 0xFFFFFFFF);
      device->EndScene();
    }
    EXPECT_EQ(g_pGameInterface->m_pGraphics->Present(), S_OK);
    return ScreenPixels(window, kWidth, kHeight);
  };
  cursor.Update();  // the shape's files load
  g_pGameInterface->m_pFileSys->WaitAll(true);
  cursor.Update();  // ready: step 2 of 10
  const std::vector<uint32_t> first = show();
  EXPECT_EQ(At(first, 100, 100), 0xFF0000u);
  EXPECT_EQ(At(first, 348, 248), 0x00FF00u);
  EXPECT_EQ(At(first, 300 + 48 + 17, 248), 0u);
  for (int step = 0; step < 4; ++step) cursor.Update();  // step 6: the second frame
  const std::vector<uint32_t> later = show();
  EXPECT_EQ(At(later, 100, 100), 0x0000FFu);
  EXPECT_EQ(At(later, 348, 248), 0x00FF00u);
  EXPECT_GT(SaveScreen(window, device, kWidth, kHeight,
                       std::filesystem::path(ZORV_ARTIFACTS_DIR) / "startup-sprites.png"),
            1000);

  face.Release();
  app.m_bConfirmClose = 0;
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(layer::UseHost(layer::HeadlessHost()));
}

}  // namespace
