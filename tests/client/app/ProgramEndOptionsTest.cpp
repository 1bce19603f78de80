// The game options at program end: a "userdata/gameoption.ini" that exists
// (here as the options tool leaves it, three keys) is written back only when
// an option changed during the run.
#include "CGameInterfaceCl.h"
#include "CZorvAppCl.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <Gam_CNGameProperty.h>
#include <layer/headless.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test runs the whole client on a scratch folder, ends it through the window's close message
// and then reads the options file back. The file has to be written before InitInstance, because
// the options are already loaded when that returns, and it may be compared only after Run has
// returned.
constexpr char kToolsFile[] = "[GameProperty]\r\nWindowed=1\r\nFullScreenReso_W=1024\r\nShowSysCursor=1\r\n";
constexpr int32_t kVolumeBgm = 6;

class ProgramEndOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    zorvtest::WriteStaticDataFiles(folder_, "data");
    folder_.Write("userdata/gameoption.ini", kToolsFile);
    ASSERT_TRUE(app_.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    ASSERT_NE(app_.m_pMainWnd, nullptr);
  }
  void TearDown() override { layer::headless::Reset(); }
  void EndProgram() {
    // Clearing the flag lets the close go through without a question. PostMessageA only queues
    // WM_CLOSE; Run takes it from the queue and then returns 0.
    app_.m_bConfirmClose = 0;
    PostMessageA(app_.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app_.Run(), 0);
  }

  ScratchFolder folder_;
  CZorvAppCl app_;
};

TEST_F(ProgramEndOptionsTest, AnUnchangedFileIsNotWritten) {
  ASSERT_NE(g_pGameInterface->m_pGameOption, nullptr);
  EXPECT_EQ(g_pGameInterface->m_pGameOption->GetInt(2), 1) << "the tool's keys are read";
  EndProgram();
  // The comparison covers the whole content, so a reordered key or an added line would fail it
  // too.
  EXPECT_EQ(folder_.Read("userdata/gameoption.ini"), kToolsFile);
}

TEST_F(ProgramEndOptionsTest, AChangedOptionCompletesTheFile) {
  g_pGameInterface->m_pGameOption->SetInt(kVolumeBgm, 40);
  EndProgram();
  const std::string saved = folder_.Read("userdata/gameoption.ini");
  // The first three lines must survive from the tool's file. The last three were neither in that
  // file nor set here, so finding them shows that a save also writes options nobody touched.
  for (const char* line : {"Windowed=1", "FullScreenReso_W=1024", "ShowSysCursor=1", "VolumeBGM=40",
                           "FieldMapCacheMode=d", "ScreenShotFormat=bmp", "FontTextureSize=0"})
    EXPECT_NE(saved.find(line), std::string::npos) << line;
}

}  // namespace
