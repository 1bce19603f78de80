// The help pages opened in the field: the game context opens them as task 7
// and only once; the waiting count's request reaches the loopback game
// server as written here by hand, and the server's answer (106) shows the
// consent page with the count, or nothing once the pages were closed; the
// call and the cancel send the form's pairs.
#include "CGameContextCl.h"
#include "CTaskHtmlHelp.h"
#include "CVrpProcessCl.h"
#include "InputWindow.h"
#include "NetContextFixture.h"
#include "PlayContextFixture.h"
#include "RecvPacketClToGs.h"
#include "AssertRecorder.h"
#include "net/WireBytes.h"

#include <Gam_CNTaskSys.h>
#include <Gam_CNVrpSys.h>
#include <Win_CBaseAppWnd.h>
#include <Win_CNBrowserWindow.h>
#include <atlhost.h>

#include <gtest/gtest.h>

namespace {

using nettest::WireBytes;

constexpr uint64_t kOwn = 0x100;
constexpr RECT kArea{80, 60, 640, 480};

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

class HelpInField : public zorvtest::NetContextFixture {
 protected:
  void SetUp() override {
    NetContextFixture::SetUp();
    EnterRoom();
    auto* process = static_cast<CVrpProcessCl*>(gi.m_pVrpSys->GetCurrentProcess());
    zorvtest::StartPlayContext(gi, *process, folder, pkdMap, {}, game);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->m_pTaskSys, nullptr);
    ASSERT_TRUE(AtlAxWinInit());
    mainWnd.m_hWnd = window.Handle();
    gi.m_pMainWnd = &mainWnd;
    // The own player of the requests is the test's, not the play data's.
    hooks.m_Own.m_qwId = kOwn;
    context->m_pPlayHooks = &hooks;
    const char* names[] = {"cancel", "douisyo_frame", "sousin", "kakunin", "gmcall_finish", "error0", "error1"};
    for (int i = 0; i < 7; ++i)
      folder.Write(std::string("data/help/") + names[i] + ".htm", Page("page " + std::to_string(i) + " [$[wait_count]]"));
  }
  void TearDown() override {
    if (game != nullptr) {
      game->CloseHtmlHelp();
      Step();
    }
    gi.m_pMainWnd = nullptr;
    mainWnd.m_hWnd = nullptr;
    zorvtest::StopPlayContext(gi);
    AtlAxWinTerm();
    NetContextFixture::TearDown();
  }
  void Step() {
    InputWindow::Pump();
    const qvk::t_NTaskFrameInfo info{game->m_pTaskSys, true, true, 1, 0, 16};
    game->m_pTaskSys->Exec(info);
  }
  CTaskHtmlHelp* Help() const {
    return dynamic_cast<CTaskHtmlHelp*>(game->m_pTaskSys->FindTask(CTaskHtmlHelp::kTaskId));
  }
  void Command(const char* name) {
    Help()->GetBrowser()->Navigate((std::string("cmd:[") + name + "]").c_str(), nullptr);
    InputWindow::Pump();
    Step();
  }
  static void Receive(const std::vector<uint8_t>& message) {
    RecvPacketClToGs(nullptr, message.data(), static_cast<int>(message.size()), static_cast<int>(message.size()));
  }
  // The help page answer: result 0, the count at 24.
  static std::vector<uint8_t> CountAnswer(int32_t count) {
    return WireBytes().Head(0, 106, 28).Zeros(12).At(24).U32(static_cast<uint32_t>(count)).bytes;
  }
  // Message 105 of the own character: the pairs' count, then each name and
  // value with its length + 1 and a terminating 0.
  static std::vector<uint8_t> HelpRequest(const std::vector<std::pair<std::string, std::string>>& pairs) {
    WireBytes body;
    body.U32(static_cast<uint32_t>(pairs.size()));
    for (const auto& [name, value] : pairs)
      body.U32(static_cast<uint32_t>(name.size() + 1)).Text8(name).U8(0).U32(static_cast<uint32_t>(value.size() + 1))
          .Text8(value).U8(0);
    const auto size = static_cast<uint16_t>(24 + body.bytes.size());
    return WireBytes().Head(0, 105, size).At(12).U32(size).U64(kOwn).At(24).Raw(body.bytes).bytes;
  }
  std::vector<std::vector<uint8_t>> Sent() {
    Settle(8);
    std::vector<std::vector<uint8_t>> sent;
    for (const std::vector<uint8_t>& message : GameMessages(105)) sent.push_back(nettest::WithNumber(message));
    return sent;
  }

  qvk::CNPkdFileMap pkdMap;
  CGameContextCl* game = nullptr;
  InputWindow window;
  qvk::CNBaseAppWnd mainWnd;
};

TEST_F(HelpInField, TheWaitingCountFromTheServerOpensTheConsentPage) {
  game->OpenHtmlHelp(kArea, 0);
  ASSERT_TRUE(game->IsHtmlHelpOpen());
  Step();
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetBrowser(), nullptr) << "nothing before the answer";
  const std::string dash = "\x81\x7C";
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HelpRequest({{"mode", "wait_counter"}, {"textarea", dash}}));

  // A second opening while the pages are open is refused; the first stays.
  testsupport::ExpectAssert("p == 0");
  CTaskHtmlHelp* first = Help();
  game->OpenHtmlHelp(kArea, 1);
  EXPECT_EQ(Help(), first);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageConsent);

  Receive(CountAnswer(4));
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageConsent);
  ASSERT_NE(Help()->GetBrowser(), nullptr);
  EXPECT_EQ(folder.Read("data/help/douisyo_frame_.htm"), Page("page 1 [4]"));
}

TEST_F(HelpInField, NoCountFromTheServerShowsItsPage) {
  game->OpenHtmlHelp(kArea, 0);
  Step();
  Receive(CountAnswer(-1));
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageNoCount);
  EXPECT_EQ(folder.Read("data/help/error0_.htm"), Page("page 5 []"));
  // With the pages closed before the answer, the answer opens nothing.
  game->CloseHtmlHelp();
  game->OpenHtmlHelp(kArea, 0);
  Step();
  game->CloseHtmlHelp();
  Step();
  Receive(CountAnswer(2));
  Step();
  EXPECT_FALSE(game->IsHtmlHelpOpen());
}

TEST_F(HelpInField, TheCallAndTheCancelSendTheFormsPairs) {
  // The form's select answers its "value" attribute.
  folder.Write("data/help/sousin.htm",
               Page("<select name=\"mode\" value=\"bug\"><option value=\"bug\" selected>bug</option></select>"
                    "<textarea name=\"contents\">stuck</textarea>"));
  game->OpenHtmlHelp(kArea, 1);
  Step();
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageCancel);
  for (const char* command : {"next", "next", "next", "gmcall"}) Command(command);
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(Help()->GetPage(), CTaskHtmlHelp::kPageSent);
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HelpRequest({{"mode", "bug"}, {"contents", "stuck"}}));

  game->CloseHtmlHelp();
  game->OpenHtmlHelp(kArea, 1);
  Step();
  Command("gmcall_cancel");
  Step();
  EXPECT_FALSE(game->IsHtmlHelpOpen());
  sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], HelpRequest({{"mode", "cancel"}, {"textarea", "\x81\x7C"}}));
}

TEST(HelpWithoutTasks, NothingOpensWithoutATaskSystem) {
  CGameContextCl context;
  context.OpenHtmlHelp(kArea, 0);
  EXPECT_FALSE(context.IsHtmlHelpOpen());
}

}  // namespace
