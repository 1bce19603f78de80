// A guide frame on a UI system without a device, its page files in a
// scratch folder, the cell font as the balloon's font, and a host that
// writes down what the frame asks of the game.
#pragma once

#include "../ui/CellFont.h"
#include "../ui/UiTestWindows.h"
#include "CGWVimmickBalloonFrame.h"
#include "CGWVimmickFrame.h"
#include "GuidePageWriter.h"
#include "Guide/CVimmickHost.h"
#include "ScratchFolder.h"

#include <Gam_CNFileSys.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace guidetest {

// Kept apart from the host because the frame owns the host. Tests set helpOpen, fullScreen, spoke,
// windows and listed as the game's state, and read the other fields to see what the frame asked
// for.
struct HostLog {
  std::vector<std::string> reports;  // "shown r,n,i" and "end r,result"
  std::vector<int32_t> webPages;
  std::vector<std::string> help;  // "open mode", "close"
  bool helpOpen = false;
  bool fullScreen = false;
  bool spoke = false;
  std::map<uint32_t, CGWBase*> windows;
  std::vector<int32_t> listed;
};

// Holds only a pointer to the log, so the log must outlive the frame that owns this host.
class TestHost : public CVimmickHost {
 public:
  explicit TestHost(HostLog* log) : m_log(log) {}
  void ReportPageShown(uint32_t r, int32_t n, int32_t i) override {
    // Both kinds of report go into one list, so their order can be checked too. Page 40 shown at
    // index 0 for r = 1 reads "shown 1,40,0".
    m_log->reports.push_back("shown " + std::to_string(r) + "," + std::to_string(n) + "," + std::to_string(i));
  }
  void ReportTriggerEnd(uint32_t r, int32_t result) override {
    m_log->reports.push_back("end " + std::to_string(r) + "," + std::to_string(result));
  }
  void OpenWebPage(int32_t n) override { m_log->webPages.push_back(n); }
  bool IsHelpPagesOpen() override { return m_log->helpOpen; }
  void OpenHelpPages(const RECT& rc, int mode) override {
    m_log->help.push_back("open " + std::to_string(mode) + " " + std::to_string(rc.left) + "," +
                          std::to_string(rc.top) + "," + std::to_string(rc.right) + "," + std::to_string(rc.bottom));
  }
  // Opening and closing are only written down; helpOpen changes when a test sets it.
  void CloseHelpPages() override { m_log->help.push_back("close"); }
  bool IsFullScreen() override { return m_log->fullScreen; }
  CGWBase* FindPlayWindow(uint32_t id) override {
    auto found = m_log->windows.find(id);
    return found != m_log->windows.end() ? found->second : nullptr;
  }
  // Reading uses the line up: after one true, the next call gives false until a test sets spoke
  // again.
  bool TakeOwnChatLine() override {
    const bool spoke = m_log->spoke;
    m_log->spoke = false;
    return spoke;
  }
  void ClearOwnChatLine() override { m_log->spoke = false; }
  std::vector<int32_t> ListPageFiles() override { return m_log->listed; }

 private:
  HostLog* m_log;
};

class GuideFixture : public ::testing::Test, public uitest::UiFixture {
 protected:
  void SetUp() override {
    m_pFileSys = new qvk::CNFileSys(0.6f, 0xC00000, 0x100000, 256, 180);
    m_pFileSys->Create({}, m_Folder.Path().string().c_str(), nullptr);
    // The game gets the file system before the frame exists, so it is in place when a page is
    // first shown.
    m_Game.m_Game.m_pFileSys = m_pFileSys;
    m_pFrame = new CGWVimmickFrame(std::make_unique<TestHost>(&m_Host));
    ASSERT_TRUE(m_pFrame->Create(&Ui(), u"ゔぃみっく", 672, 256, 112, 128, 0x2, 0, nullptr, nullptr, 29, 0, 0));
  }
  // Undoes SetUp backwards. The game's pointer is cleared before the file system is deleted,
  // because m_Game lives on until the fixture itself is destroyed.
  void TearDown() override {
    m_pFrame->DestroyWindow();
    delete m_pFrame;
    m_Game.m_Game.m_pFileSys = nullptr;
    m_pFileSys->Destroy();
    delete m_pFileSys;
  }
  // Has to be called before ShowPage asks for that number; a second call with the same number
  // writes to the same file name.
  void Page(int number, const zorvtest::GuideRows& rows) {
    m_Folder.Write(zorvtest::GuidePageName(number), zorvtest::BuildGuidePage(rows));
  }
  // One update stands for one frame, without a clock. A text of four characters that gains one
  // every other frame shows 1 after 1 frame, 3 after 5 and 4 after 15.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_pFrame->OnUpdate();
  }
  CGWVimmickBalloonFrame& Balloon() { return *m_pFrame->GetBalloon(); }
  // A null window counts as not shown, so callers need no check of their own.
  bool Shown(const CGWBase* w) const { return w != nullptr && (w->GetStyle() & GWS_VISIBLE) != 0; }
  void Notify(uint32_t code, uintptr_t a, uintptr_t b = 0) { m_pFrame->OnCommand(code, a, b, 0, nullptr); }

  ScratchFolder m_Folder;
  uitest::CellFontGame m_Game;
  qvk::CNFileSys* m_pFileSys = nullptr;
  HostLog m_Host;
  CGWVimmickFrame* m_pFrame = nullptr;
};

}  // namespace guidetest
