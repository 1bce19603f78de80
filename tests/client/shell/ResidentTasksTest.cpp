// The resident tasks of the process "main": all eight but the chat frame run
// in id order beside the modes; the network frame turns the frame client's
// posted errors into game errors (or only warnings); the input task moves
// the main window's Return latch into the step's press.
#include "CNetContextCl.h"
#include "CTaskModeDataPlayErrDisp.h"
#include "CTaskNetFrmCl.h"
#include "ShellFixture.h"

#include <NF1_CNetFrmCl.h>

namespace {

using shelltest::ShellTest;

class ResidentTasks : public ShellTest {};

TEST_F(ResidentTasks, TheResidentTasksLiveBesideEveryMode) {
  Start();
  for (const uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 151u, 160u, 1000u}) EXPECT_TRUE(HasTask(id)) << id;
  EXPECT_TRUE(GetNetContext()->IsStarted());
  ASSERT_TRUE(FramesUntilMode(2, 200));
  for (const uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 151u, 160u, 1000u}) EXPECT_TRUE(HasTask(id)) << id;
  EXPECT_EQ(Close(), 0);
}

TEST_F(ResidentTasks, PostedNetworkErrorsBecomeGameErrors) {
  // Warnings (0) and the mapped codes, with the edges of the warning ranges.
  const std::pair<int, uint32_t> kMap[] = {{0, 0},   {5, 2},  {23, 2}, {24, 5}, {25, 4},  {26, 2},
                                           {27, 0},  {28, 6}, {29, 0}, {34, 0}, {35, 36}, {36, 37},
                                           {37, 38}, {38, 2}, {39, 0}, {40, 7}, {41, 2},  {51, 2}};
  for (const auto& [net, game] : kMap) EXPECT_EQ(CTaskNetFrmCl::GameErrorOfNetError(net), game) << net;
}

TEST_F(ResidentTasks, ALostMasterLinkLeadsToTheErrorScreenAWarningToNothing) {
  Start();
  Frame();
  GetNetContext()->m_pNetCtl->PostError(30);
  Frames(2);
  EXPECT_EQ(Mode(), 1u);
  std::u16string log = Log();
  EXPECT_NE(log.find(u"Warn: "), std::u16string::npos);
  EXPECT_NE(log.find(u"(30)"), std::u16string::npos);
  GetNetContext()->m_pNetCtl->PostError(40);
  Frames(3);
  EXPECT_EQ(Mode(), 9u);
  log = Log();
  EXPECT_NE(log.find(u"ネットワークフレームエラー: "), std::u16string::npos);
  EXPECT_NE(log.find(u"(40)"), std::u16string::npos);
  // Game error 7 is of the display class: its line, and the screen shows it.
  EXPECT_NE(log.find(u"切断: m3607 (7)"), std::u16string::npos);
  EXPECT_TRUE(layer::headless::MessageBoxes().empty());
  EXPECT_EQ(Close(), 0);
}

TEST_F(ResidentTasks, ReturnWentDownOnceAStep) {
  Start();
  Frame();
  // A repeat (bit 30) sets nothing.
  SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 1 << 30);
  EXPECT_EQ(app_->m_bEnterLatch, 0);
  SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(app_->m_bEnterLatch, 1);
  Frame();
  EXPECT_EQ(app_->m_bEnterPressed, 1);
  EXPECT_EQ(app_->m_bEnterLatch, 0);
  Frame();
  EXPECT_EQ(app_->m_bEnterPressed, 0);
  // A frame without elapsed time moves nothing.
  SendMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  zorvtest::StepGameFrame({.elapsedMs = 0});
  EXPECT_EQ(app_->m_bEnterLatch, 1);
  EXPECT_EQ(Close(), 0);
}

}  // namespace
