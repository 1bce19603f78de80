// The support-call pages: the placeholders filled into each page's copy, the
// page flow driven by the "cmd:" links, the form's message limits and the
// waiting count's answer, and the dialog-box mode each task holds, on the
// layer's real browser control.
#include "CGameInterfaceCl.h"
#include "CTaskHtmlHelp.h"
#include "DataFolder.h"
#include "InputWindow.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNTaskSys.h>
#include <Win_CBaseAppWnd.h>
#include <Win_CNBrowserWindow.h>
#include <atlhost.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zorvtest::DataFolder;

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

class HtmlHelpTest : public ::testing::Test, protected DataFolder {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AtlAxWinInit());
    mainWnd.m_hWnd = window.Handle();
    gi.m_pMainWnd = &mainWnd;
    gi.m_pFileSys = fileSys.get();
    SetGameInterface(&gi);
    const char* names[] = {"cancel", "douisyo_frame", "sousin", "kakunin", "gmcall_finish", "error0", "error1"};
    for (int i = 0; i < 7; ++i)
      folder.Write(std::string("data/help/") + names[i] + ".htm", Page("page " + std::to_string(i) + " [$[wait_count]]"));
  }
  void TearDown() override {
    tasks.KillAllTasks();
    SetGameInterface(nullptr);
    gi.m_pFileSys = nullptr;
    gi.m_pMainWnd = nullptr;
    mainWnd.m_hWnd = nullptr;
    AtlAxWinTerm();
  }
  CTaskHtmlHelp* Open(int kind) {
    auto* task = new CTaskHtmlHelp(RECT{80, 60, 640, 480}, kind);
    tasks.AddTask(CTaskHtmlHelp::kTaskId, task, 0);
    Step();
    return Help();
  }
  CTaskHtmlHelp* Help() { return static_cast<CTaskHtmlHelp*>(tasks.FindTask(CTaskHtmlHelp::kTaskId)); }
  void Step() {
    InputWindow::Pump();
    const qvk::t_NTaskFrameInfo info{&tasks, true, true, 1, 0, 16};
    tasks.Exec(info);
  }
  // A "cmd:" link followed, then the task's step.
  void Command(const char* name) {
    Help()->GetBrowser()->Navigate((std::string("cmd:[") + name + "]").c_str(), nullptr);
    InputWindow::Pump();
    Step();
  }
  std::string Copy(const char* name) { return folder.Read(std::string("data/help/") + name + "_.htm"); }

  InputWindow window;
  qvk::CNBaseAppWnd mainWnd;
  CGameInterfaceCl gi;
  qvk::CNTaskSys tasks;
};

TEST(HtmlHelpPlaceholders, EveryOccurrenceIsFilledOnceAndFieldTextIsNotSearched) {
  const std::map<std::string, std::string> fields = {{"wait_count", "7"}, {"contents", "say $[contents] and $[mode]"}};
  struct Case {
    const char* page;
    const char* filled;
  };
  const Case cases[] = {
      {"$[wait_count] of $[wait_count]", "7 of 7"},
      {"[$[mode]]", "[]"},
      {"<p>$[contents]</p>$[wait_count]", "<p>say $[contents] and $[mode]</p>7"},
      {"$[wait_count$[mode]]", "$[wait_count]"},
      {"none", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(CTaskHtmlHelp::FillPlaceholders(c.page, fields), c.filled) << c.page;
  EXPECT_EQ(CTaskHtmlHelp::CopyPathOf("/data/help/sousin.htm"), "/data/help/sousin_.htm");
  EXPECT_EQ(CTaskHtmlHelp::PageFile(6), std::string("help/error1.htm"));
  EXPECT_EQ(CTaskHtmlHelp::PageFile(7), nullptr);
}

TEST_F(HtmlHelpTest, TheCancelFlowWalksThePagesByTheirLinks) {
  folder.Write("data/help/sousin.htm",
               Page("<select name=\"mode\"><option value=\"bug\" selected>bug</option></select>"
                    "<textarea name=\"contents\">stuck in a wall</textarea>"));
  folder.Write("data/help/kakunin.htm", Page("confirm: $[contents]"));
  ASSERT_NE(Open(1), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageCancel);
  EXPECT_EQ(Copy("cancel"), Page("page 0 []"));
  struct Move {
    const char* command;
    int32_t page;
  };
  const Move moves[] = {{"next", 1}, {"next", 2}, {"next", 3}, {"back", 2}, {"next", 3}, {"gmcall", 4}};
  for (const Move& m : moves) {
    Command(m.command);
    ASSERT_NE(Help(), nullptr) << m.command;
    EXPECT_EQ(Help()->GetPage(), m.page) << m.command;
    EXPECT_EQ(Help()->GetCommand(), 0);
  }
  EXPECT_EQ(Copy("kakunin"), Page("confirm: stuck in a wall"));
  EXPECT_EQ(Help()->GetFields().at("contents"), "stuck in a wall");
  // The task ends itself; the task system drops it in its next walk.
  Command("next");
  Step();
  EXPECT_EQ(Help(), nullptr);
}

TEST_F(HtmlHelpTest, TheMessageMustHoldOneTo255Bytes) {
  struct Case {
    std::string form;
    int32_t page;
  };
  const Case cases[] = {
      {"<textarea name=\"contents\">" + std::string(255, 'a') + "</textarea>", CTaskHtmlHelp::kPageConfirm},
      {"<textarea name=\"contents\">" + std::string(256, 'a') + "</textarea>", CTaskHtmlHelp::kPageBadMessage},
      {"<textarea name=\"contents\"></textarea>", CTaskHtmlHelp::kPageBadMessage},
      {"no form", CTaskHtmlHelp::kPageBadMessage},
  };
  for (const Case& c : cases) {
    folder.Write("data/help/sousin.htm", Page(c.form));
    ASSERT_NE(Open(1), nullptr);
    Command("next");
    Command("next");
    Command("next");
    ASSERT_NE(Help(), nullptr);
    EXPECT_EQ(Help()->GetPage(), c.page) << c.form.size();
    // The message-error page leads back to the form.
    if (c.page == CTaskHtmlHelp::kPageBadMessage) {
      Command("next");
      EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageForm);
    }
    tasks.KillAllTasks();
  }
}

TEST_F(HtmlHelpTest, TheWaitingCountOpensTheConsentPage) {
  struct Case {
    int count;
    int32_t page;
    const char* copy;
    const char* text;
  };
  const Case cases[] = {{3, CTaskHtmlHelp::kPageConsent, "douisyo_frame", "page 1 [3]"},
                        {-1, CTaskHtmlHelp::kPageNoCount, "error0", "page 5 []"}};
  for (const Case& c : cases) {
    ASSERT_NE(Open(0), nullptr);
    // Nothing is shown before the server answers.
    EXPECT_EQ(Help()->GetBrowser(), nullptr);
    Help()->OnWaitCount(c.count);
    EXPECT_EQ(Help()->GetPage(), c.page);
    EXPECT_NE(Help()->GetBrowser(), nullptr);
    EXPECT_EQ(Copy(c.copy), Page(c.text));
    tasks.KillAllTasks();
  }
  // An answer that comes when the consent page is left ends the pages.
  ASSERT_NE(Open(1), nullptr);
  Help()->OnWaitCount(2);
  Step();
  EXPECT_EQ(Help(), nullptr);
}

// The browser shows over the device only in its dialog-box mode: every help
// task holds the mode once from its making to its end, so that a second one
// that cannot be added gives back only its own hold.
TEST_F(HtmlHelpTest, EveryTaskHoldsTheDialogBoxModeWhileItExists) {
  qvk::CNDxGraphics graphics;
  graphics.m_bAllowDialogBoxMode = true;
  gi.m_pGraphics = &graphics;
  // A task left over at the end gives its hold to nobody.
  const std::unique_ptr<CGameInterfaceCl, void (*)(CGameInterfaceCl*)> unbind(
      &gi, [](CGameInterfaceCl* p) { p->m_pGraphics = nullptr; });
  ASSERT_NE(Open(1), nullptr);
  EXPECT_EQ(graphics.m_iSetDialogBoxMode, 1);
  auto* refused = new CTaskHtmlHelp(RECT{80, 60, 640, 480}, 0);
  EXPECT_EQ(graphics.m_iSetDialogBoxMode, 2);
  delete refused;
  EXPECT_EQ(graphics.m_iSetDialogBoxMode, 1);
  Help()->OnWaitCount(2);  // not on the consent page: the pages end
  Step();
  ASSERT_EQ(Help(), nullptr);
  EXPECT_EQ(graphics.m_iSetDialogBoxMode, 0);
}

TEST_F(HtmlHelpTest, ClosingTheBrowserWindowEndsThePages) {
  ASSERT_NE(Open(1), nullptr);
  DestroyWindow(Help()->GetBrowser()->GetHwnd());
  Step();
  Step();
  EXPECT_EQ(Help(), nullptr);
}

}  // namespace
