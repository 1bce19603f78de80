// The start-up mode's resource steps on the headless host: fonts, sprite
// resources, cursor, emotes and faces loaded with their log lines before the
// title; a failing step shows the start-up error box, and the game error it
// stores shows the error box and ends the program.
#include "CAnimCursorManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStatusDraw.h"
#include "CZorvAppCl.h"

#include "ClientProcess.h"
#include "GameFrame.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <Bas_GNStr.h>
#include <Gam_CNTaskCtrl.h>
#include <Gam_CNTaskSys.h>
#include <ZivA_CNFontManager.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

class StartupResourceSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    zorvtest::WriteStaticDataFiles(folder_, "data");
  }
  void TearDown() override { layer::headless::Reset(); }
  void Start() { ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr)); }
  // Frames of one step each until the mode is `mode`; false after `limit`.
  bool FramesUntilMode(uint32_t mode, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (GetGameContext()->m_pTaskSys->GetTaskCtrl()->GetMode() == mode) return true;
      zorvtest::StepGameFrame();
    }
    return false;
  }
  std::u16string Log() {
    const std::string bytes = folder_.Read("log/client_0.log");
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
  }

  ScratchFolder folder_;
  CZorvAppCl app_;
};

TEST_F(StartupResourceSteps, FontsSpritesCursorEmotesAndFacesLoadBeforeTheTitle) {
  Start();
  CGameContextCl* context = GetGameContext();
  context->m_dwActivity = 1;
  context->m_pStatusDraw->StepFrame();
  ASSERT_TRUE(FramesUntilMode(2, 100));
  EXPECT_EQ(context->m_pStatusDraw->GetFrame(), 1) << "the status drawing starts counting again";
  EXPECT_EQ(context->m_dwActivity, 0u) << "the own input's state word is cleared for the title";
  qvk::CNFontManager* fonts = g_pGameInterface->m_pFontMan;
  for (int id : {1, 2, 5, 6, 7, 8, 9, 10, 14, 15, 16, 20, 21, 23, 24, 34, 35, 36, 37})
    EXPECT_NE(fonts->GetFont(id), nullptr) << id;
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  app_.m_bConfirmClose = 0;
  PostMessageA(app_.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(app_.Run(), 0);
  const std::u16string log = Log();
  const size_t face = log.find(u"CharaFace Initialized.");
  ASSERT_NE(face, std::u16string::npos) << qvk::NToUtf8String(log.c_str());
  EXPECT_LT(face, log.find(u"FacePalette Initialized."));
}

TEST_F(StartupResourceSteps, AFailingStepShowsTheStartupErrorBoxAndEndsTheProgram) {
  std::filesystem::remove(folder_.Path() / "data/chr/mage/mage.atd");
  Start();
  bool loggedBeforeTheBox = true;
  bool firstBox = true;
  layer::headless::SetMessageBoxHook([&](const layer::headless::MessageBoxRecord&) {
    if (!firstBox) return;
    firstBox = false;
    app_.m_Log.Flush(0);
    loggedBeforeTheBox = Log().find(u"Error, スプライトリソース") != std::u16string::npos;
  });
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FramesUntilMode(2, 30));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(loggedBeforeTheBox);
  EXPECT_NE(err.find("Zorv_CL: スプライトリソース初期化に失敗しました。"), std::string::npos) << err;
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 2u);
  const layer::headless::MessageBoxRecord& box = layer::headless::MessageBoxes()[0];
  EXPECT_EQ(box.caption, qvk::NToString(u"スタートアップエラー"));
  EXPECT_EQ(box.text, qvk::NToString(u"スプライトリソース初期化に失敗しました。"));
  EXPECT_EQ(box.type & MB_ICONMASK, UINT{MB_ICONHAND});
  // The stored game error 39: the error watch's box (the test's message
  // table has no text for it).
  EXPECT_EQ(layer::headless::MessageBoxes()[1].caption, qvk::NToString(u"エラー"));
  EXPECT_EQ(app_.Run(), 0);  // closed without a question
  EXPECT_EQ(layer::headless::MessageBoxes().size(), 2u);
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"Error, スプライトリソース初期化に失敗しました。"), std::u16string::npos);
  EXPECT_EQ(log.find(u"\r\n\r\n"), std::u16string::npos) << "one line end per line";
}

TEST_F(StartupResourceSteps, AFacePaletteTableThatCannotBeReadStopsTheStartup) {
  folder_.Write("data/resource/clutdata.bcv", "CSVB");
  Start();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FramesUntilMode(2, 30));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 2u);
  EXPECT_EQ(layer::headless::MessageBoxes()[0].text, "");  // the game-system step stores no text
  // Standard error names the load that failed.
  EXPECT_NE(err.find("Zorv_CL: FacePalette Initialize Failed.\n"), std::string::npos) << err;
  EXPECT_EQ(app_.Run(), 0);
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"CharaFace Initialized."), std::u16string::npos);
  EXPECT_NE(log.find(u"Error, FacePalette Initialize Failed."), std::u16string::npos);
}

// A status drawing whose animation cache could not be made stops the
// start-up at its step, after the UI system and before the faces.
TEST_F(StartupResourceSteps, AStatusDrawingThatCannotDrawStopsTheStartup) {
  Start();
  CGameContextCl* context = GetGameContext();
  delete context->m_pStatusDraw;
  qvk::CNFileSys* fileSys = g_pGameInterface->m_pFileSys;
  g_pGameInterface->m_pFileSys = nullptr;
  context->m_pStatusDraw = new CStatusDraw;
  g_pGameInterface->m_pFileSys = fileSys;
  context->m_pStatusDraw->SetUISystem(context->m_pUISystem);
  ASSERT_FALSE(context->m_pStatusDraw->IsReady());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FramesUntilMode(2, 30));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(layer::headless::MessageBoxes().size(), 2u);
  EXPECT_EQ(layer::headless::MessageBoxes()[0].text, "");
  EXPECT_NE(err.find("Zorv_CL: DrawStatus System Initialize Failed.\n"), std::string::npos) << err;
  EXPECT_EQ(app_.Run(), 0);
  const std::u16string log = Log();
  EXPECT_NE(log.find(u"UI System Initialized."), std::u16string::npos);
  EXPECT_NE(log.find(u"Error, DrawStatus System Initialize Failed."), std::u16string::npos);
  EXPECT_EQ(log.find(u"CharaFace Initialized."), std::u16string::npos);
}

}  // namespace
