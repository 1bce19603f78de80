// The start-up steps that load the item icons and the static game data: with
// every data file the start-up completes, the icons are set 1 and the texts
// answer; with one missing or damaged it ends (the static data with its log
// line and box), and nothing crashes.
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CZorvAppCl.h"
#include "MsgText.h"

#include "AssertRecorder.h"
#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <ZivA_CNFontManager.h>
#include <ZivA_CNIconManager.h>
#include <layer/headless.h>

#include <Bas_GNStr.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Each test starts from a full set of good data files in its own scratch folder and breaks what it
// needs. The headless host's records outlive a test, so they are reset on both sides.
class LoadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    layer::headless::Reset();
    zorvtest::WriteStaticDataFiles(folder_, "data");
  }
  void TearDown() override { layer::headless::Reset(); }

  ScratchFolder folder_;
};

TEST_F(LoadDataTest, StartUpLoadsTheStaticDataAndTheTextsAnswer) {
  {
    // The inner block destroys the application before the boxes and the log are checked, so both
    // cover the shutdown as well.
    CZorvAppCl app;
    ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
    ASSERT_NE(g_pGameInterface->m_pStaticData, nullptr);
    EXPECT_TRUE(g_pGameInterface->m_pStaticData->IsLoaded());
    EXPECT_NE(g_pGameInterface->m_pPkdFileMap, nullptr);
    EXPECT_EQ(GetMsgText(1300), u"戦士");
    EXPECT_EQ(g_pGameInterface->m_pStaticData->GetMessage(1, 1000), std::u16string(u"second"));
    app.m_bConfirmClose = 0;
    PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Run(), 0);
    // Asking for a text once the static data is gone gives an empty string, so late callers need
    // no check of their own.
    EXPECT_EQ(GetMsgText(1300), u"") << "no static data after shutdown";
  }
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_NE(
      zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log").find(u"Client Initialize Completed."),
      std::u16string::npos);
}

TEST_F(LoadDataTest, AMissingOrDamagedFileEndsTheStartUp) {
  // A damaged message table is refused with the engine's own report.
  testsupport::ExpectAssert("Sys_CCryptMessage2.cpp: 0", testsupport::kOneOrMore);
  const char* files[] = {"cid0.idt",    "crsid.crs",   "cty2rs.nnt",     "cid1.idt",       "btlact.dat",
                         "dataf01.dat", "dataf09.dat", "zorvmsg_jp.sms", "zorvmsg3_jp.sms"};
  // Nine files, each once missing and once damaged, make 18 start-ups with a single broken input
  // each.
  for (const char* file : files) {
    for (bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(file) + (damaged ? " damaged" : " missing"));
      layer::headless::Reset();
      const std::string path = std::string("data/resource/") + file;
      // Kept in memory so that the file can be put back at the end of the pass; the next pass
      // reads it again and relies on that.
      const std::string good = folder_.Read(path);
      if (damaged) {
        // Cutting the file to half its length keeps a valid beginning, so the loader has to notice
        // the missing rest.
        folder_.Write(path, good.substr(0, good.size() / 2));
      } else {
        std::filesystem::remove(folder_.Path() / path);
      }
      // Without this, lines from the pass before could satisfy or spoil the checks on the log.
      std::filesystem::remove_all(folder_.Path() / "log");
      {
        CZorvAppCl app;
        EXPECT_FALSE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
        app.ExitInstance();  // as the program's entry does
      }
      // The step logs its line only: the start-up's general box is the one box.
      const auto& boxes = layer::headless::MessageBoxes();
      // Stops the test here if there is no box, as the next line reads the first one.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, qvk::NToString(u"ゲーム初期化に失敗しました"));
      const std::u16string log = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
      EXPECT_NE(log.find(u"Error, LoadData Initialize Failed."), std::u16string::npos);
      EXPECT_EQ(log.find(u"Client Initialize Completed."), std::u16string::npos);
      // Also brings back a removed file, so the following pass differs from a good set by its own
      // file only.
      folder_.Write(path, good);
    }
  }
}

TEST_F(LoadDataTest, TheItemIconsComeFirstAsSetOne) {
  CZorvAppCl app;
  ASSERT_TRUE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
  qvk::CNIconSet* set = g_pGameInterface->m_pIconMan->GetIconSet(1);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetIconWidth(), 24);
  EXPECT_EQ(set->FindGroupFirstIcon("weapon"), 0u);
  qvk::t_IconImageInfo info{};
  EXPECT_TRUE(set->GetIcon(&info, 0, 0, true));
  EXPECT_EQ(set->GetPageCount(), 1);
  EXPECT_NE(g_pGameInterface->m_pIconMan->GetContainer(), nullptr);
  // Fonts and icons share one container, so a change to how either manager gets its container
  // affects both.
  EXPECT_EQ(g_pGameInterface->m_pFontMan->GetContainer(), g_pGameInterface->m_pIconMan->GetContainer());
  app.m_bConfirmClose = 0;
  PostMessageA(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.Run(), 0);
}

TEST_F(LoadDataTest, AMissingOrDamagedIconFileEndsTheStartUp) {
  // Stated before the loop, so the counts are for the missing and the damaged pass together.
  testsupport::ExpectAssert("ZivA_CNStdIcon.cpp: 0", 2);
  testsupport::ExpectAssert("ZivA_Icd.cpp: 0");
  const std::string path = "data/resource/icon_item.icd";
  // Read once before the first pass removes the file; the damaged pass builds its version from
  // this copy, so nothing has to be restored in between.
  const std::string good = folder_.Read(path);
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    layer::headless::Reset();
    if (damaged) {
      // Only the first four bytes change. Length and contents stay good, so the refusal can rest
      // on nothing but the file's opening mark.
      folder_.Write(path, "ICNX" + good.substr(4));
    } else {
      std::filesystem::remove(folder_.Path() / path);
    }
    std::filesystem::remove_all(folder_.Path() / "log");
    {
      CZorvAppCl app;
      EXPECT_FALSE(app.InitInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL, nullptr));
      app.ExitInstance();
    }
    const std::u16string log = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
    // The icons are loaded after the file system step and before the static data. The first line
    // present and no mention of LoadData, not even as an error, places the stop between the two.
    EXPECT_NE(log.find(u"FileSystem Initialized."), std::u16string::npos);
    EXPECT_EQ(log.find(u"LoadData"), std::u16string::npos);
    EXPECT_EQ(log.find(u"Client Initialize Completed."), std::u16string::npos);
  }
}

}  // namespace
