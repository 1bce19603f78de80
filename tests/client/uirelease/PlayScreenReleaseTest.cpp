// The play screen built and released on a UI system that goes on drawing
// and updating: a build that fails part-way releases what it made so far,
// and a normal build and release runs twice, each time leaving the UI
// system as it found it.
#include <gtest/gtest.h>

#include "../ui/UiTestWindows.h"
#include "CGWUIManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CVrpProcessCl.h"
#include "GraphicsFixture.h"
#include "LogCapture.h"
#include "PlayContextFixture.h"

#include <Gam_CNVrpSys.h>

#include <string>

namespace {

class PlayScreenRelease : public GraphicsFixture, public uitest::UiFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    gi.m_pGraphics = &graphics_;
    gi.m_pVrpSys = new qvk::CNVrpSys;
    gi.m_pVrpSys->ResetProcessId();
    auto* process = new CVrpProcessCl;
    ASSERT_NE(gi.m_pVrpSys->CreateProcess("main", process), 0u);
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, {}, context);
    ASSERT_NE(context, nullptr);
    manager = context->m_pUIManager;
    ASSERT_TRUE(manager->Init(&Ui(), nullptr));
    before = TopLevels();
  }
  void TearDown() override {
    if (manager != nullptr) manager->ReleasePlayMain();
    Ui().Term();
    gi.m_pGraphics = nullptr;
    SetGameInterface(nullptr);
    zorvtest::StopPlayContext(gi);
    gi.Release();
    GraphicsFixture::TearDown();
  }
  // Frames as the play task runs them: the UI's update, then its drawing.
  void RunFrames() {
    for (int i = 0; i < 3; ++i) {
      Ui().UpdateWindows();
      device_->BeginScene();
      Ui().Draw(&graphics_, 0);
      device_->EndScene();
    }
  }
  // After a release: nothing of the play screen is left in the UI system.
  void ExpectReleased() {
    EXPECT_EQ(TopLevels(), before);
    for (uint32_t id : {kWndStatusBox, kWndStatus, kWndVimmick, kWndRefine}) {
      EXPECT_EQ(manager->GetPlayWindow(id), nullptr) << id;
      EXPECT_EQ(manager->FindWindow(id), nullptr) << id;
    }
    RunFrames();
  }

  ScratchFolder folder;
  qvk::CNPkdFileMap pkdMap;
  CGameInterfaceCl gi;
  CGameContextCl* context = nullptr;
  CGWUIManager* manager = nullptr;
  std::vector<CGWBase*> before;
};

TEST_F(PlayScreenRelease, BuildAndReleaseTwice) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(manager->InitPlayMain());
    EXPECT_NE(manager->GetStatusInfoTypeBox(), nullptr);
    EXPECT_NE(manager->GetStatusWnd(), nullptr);
    RunFrames();
    manager->ReleasePlayMain();
    ExpectReleased();
  }
}

// What the build finds missing, and the line of the row that fails for it
// (the status window's pages need the game's files).
struct Missing {
  const char* name;
  bool noGameInterface;
  bool noFileSys;
  const char* failLine;
};

TEST_F(PlayScreenRelease, ABuildFailingAtARowReleasesWhatItMade) {
  const Missing cases[] = {
      {"no game interface", true, false, "___ m_pStatusWnd() failurel..."},
      {"no file system", false, true, "___ m_pStatusWnd() failurel..."},
  };
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.name);
    qvk::CNFileSys* fileSys = gi.m_pFileSys;
    if (c.noGameInterface) SetGameInterface(nullptr);
    if (c.noFileSys) gi.m_pFileSys = nullptr;
    std::string log;
    {
      LogCapture capture(folder.Path());
      EXPECT_FALSE(manager->InitPlayMain());
      log = capture.Text();
    }
    SetGameInterface(&gi);
    gi.m_pFileSys = fileSys;
    EXPECT_NE(log.find(c.failLine), std::string::npos) << log;
    EXPECT_EQ(manager->GetStatusInfoTypeBox(), nullptr) << "the rows made before the failure are gone";
    RunFrames();
    manager->ReleasePlayMain();
    ExpectReleased();
    // With the files back the same manager builds the whole screen.
    ASSERT_TRUE(manager->InitPlayMain());
    RunFrames();
    manager->ReleasePlayMain();
    ExpectReleased();
  }
}

}  // namespace
