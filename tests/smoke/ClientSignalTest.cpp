// The built client on a real display ends on SIGTERM through its normal
// shutdown: the display's library must not take the signal for itself.
#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

TEST(ClientSignal, SigtermOnARealDisplayRunsTheNormalShutdown) {
  ASSERT_FALSE(zorvtest::ClientProgram().empty()) << "client/Zorv_CL not found in the build tree";
  ScratchFolder folder;
  // Without its static data the start-up stops at a box that waits for a real answer.
  zorvtest::WriteStaticDataFiles(folder, "data");
  const pid_t pid = zorvtest::StartClient(folder.Path(), zorvtest::ClientDisplay::kInherit);
  ASSERT_TRUE(zorvtest::WaitForFile(folder.Path() / "log" / "client_0.log"));
  kill(pid, SIGTERM);
  const int status = zorvtest::WaitForExit(pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << folder.Read("stderr.txt");
  const std::u16string log = zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log");
  const size_t completed = log.find(u"Client Initialize Completed.");
  ASSERT_NE(completed, std::u16string::npos);
  const size_t end = log.find(u" log end. ");
  ASSERT_NE(end, std::u16string::npos);
  EXPECT_GT(end, completed);
}
