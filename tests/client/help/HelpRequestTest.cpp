// What the support-call pages send and say: the call and the cancel go to
// the game server as message 105 with their pairs, each followed by its
// system line, and Shift+Esc closes the pages. The loopback game server's
// room, a game context in play and the layer's real browser control.
#include "../questions/QuestionFixture.h"

#include "CTaskHtmlHelp.h"
#include "InputSteps.h"

#include <Gam_CNTaskSys.h>
#include <Win_CBaseAppWnd.h>
#include <Win_CNBrowserWindow.h>
#include <atlhost.h>
#include <layer/headless_input.h>

namespace {

using namespace questiontest;

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

class HelpRequestTest : public QuestionFixture {
 protected:
  HelpRequestTest() : QuestionFixture({{4700, u"4700 cancelled"}, {4701, u"4701 sent"}}) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    ASSERT_TRUE(AtlAxWinInit());
    mainWnd.m_hWnd = steps.Window();
    gi.m_pMainWnd = &mainWnd;
    gi.m_pKeyMapMan = &steps.KeyMapMan();
    const char* names[] = {"cancel", "douisyo_frame", "sousin", "kakunin", "gmcall_finish", "error0", "error1"};
    for (const char* name : names) folder.Write(std::string("data/help/") + name + ".htm", Page(name));
    // The form without its mode list: an absent field goes out as an empty text.
    folder.Write("data/help/sousin.htm", Page("<textarea name=\"contents\">stuck</textarea>"));
  }
  void TearDown() override {
    tasks.KillAllTasks();
    gi.m_pMainWnd = nullptr;
    gi.m_pKeyMapMan = nullptr;
    mainWnd.m_hWnd = nullptr;
    AtlAxWinTerm();
    QuestionFixture::TearDown();
  }
  // The cancel flow's pages (kind 1), opened on the first step.
  void Open() {
    tasks.AddTask(CTaskHtmlHelp::kTaskId, new CTaskHtmlHelp(RECT{80, 60, 640, 480}, 1), 0);
    StepTask();
    ASSERT_NE(Help(), nullptr);
  }
  CTaskHtmlHelp* Help() { return static_cast<CTaskHtmlHelp*>(tasks.FindTask(CTaskHtmlHelp::kTaskId)); }
  void StepTask() {
    steps.Step();
    const qvk::t_NTaskFrameInfo info{&tasks, true, true, 1, 0, 16};
    tasks.Exec(info);
  }
  void Command(const char* name) {
    Help()->GetBrowser()->Navigate((std::string("cmd:[") + name + "]").c_str(), nullptr);
    StepTask();
  }
  // The one message 105 the game server got: its two length fields and the
  // own id checked, the packed pairs returned.
  std::vector<uint8_t> OnlyHelpRequest() {
    const auto sent = Sent(105);
    if (sent.size() != 1) {
      ADD_FAILURE() << sent.size() << " messages 105";
      return {};
    }
    const std::vector<uint8_t>& m = sent[0];
    EXPECT_EQ(U32At(m, 12), m.size());
    EXPECT_EQ(U64At(m, 16), kOwnId);
    return std::vector<uint8_t>(m.begin() + 24, m.end());
  }

  InputSteps steps;
  qvk::CNBaseAppWnd mainWnd;
  qvk::CNTaskSys tasks;
};

TEST_F(HelpRequestTest, TheCancelSendsItsPairsSaysSoAndEndsThePages) {
  Open();
  const size_t before = Lines().size();
  Command("gmcall_cancel");
  const std::vector<uint8_t> expected = {
      2,   0,   0,   0,                                                        // two pairs
      5,   0,   0,   0,   'm', 'o', 'd', 'e', 0,                                // "mode"
      7,   0,   0,   0,   'c', 'a', 'n', 'c', 'e', 'l', 0,                      // "cancel"
      9,   0,   0,   0,   't', 'e', 'x', 't', 'a', 'r', 'e', 'a', 0,            // "textarea"
      3,   0,   0,   0,   0x81, 0x7C, 0,                                        // the full-width minus
  };
  EXPECT_EQ(OnlyHelpRequest(), expected);
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"4700 cancelled"});
  StepTask();
  EXPECT_EQ(Help(), nullptr);
}

TEST_F(HelpRequestTest, TheCallSendsTheFormsFieldsAndSaysSo) {
  Open();
  for (const char* command : {"next", "next", "next"}) Command(command);
  ASSERT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageConfirm);
  const size_t before = Lines().size();
  Command("gmcall");
  const std::vector<uint8_t> expected = {
      2, 0, 0, 0,                                              // two pairs
      5, 0, 0, 0, 'm', 'o', 'd', 'e', 0,                       // "mode"
      1, 0, 0, 0, 0,                                           // no mode on the form
      9, 0, 0, 0, 'c', 'o', 'n', 't', 'e', 'n', 't', 's', 0,   // "contents"
      6, 0, 0, 0, 's', 't', 'u', 'c', 'k', 0,                  // the form's message
  };
  EXPECT_EQ(OnlyHelpRequest(), expected);
  EXPECT_EQ(LinesSince(before), std::vector<std::u16string>{u"4701 sent"});
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageSent);
}

TEST_F(HelpRequestTest, ShiftEscClosesThePagesAndEscAloneDoesNot) {
  Open();
  layer::headless::DeviceKey(DIK_ESCAPE, true);
  StepTask();
  layer::headless::DeviceKey(DIK_ESCAPE, false);
  StepTask();
  ASSERT_NE(Help(), nullptr) << "Esc alone";
  layer::headless::DeviceKey(DIK_LSHIFT, true);
  StepTask();
  layer::headless::DeviceKey(DIK_ESCAPE, true);
  StepTask();
  layer::headless::DeviceKey(DIK_ESCAPE, false);
  layer::headless::DeviceKey(DIK_LSHIFT, false);
  StepTask();
  EXPECT_EQ(Help(), nullptr);
  EXPECT_TRUE(Sent(105).empty()) << "closing sends nothing";
}

}  // namespace
