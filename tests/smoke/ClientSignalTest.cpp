// The built client on a real display ends on SIGTERM through its normal
// shutdown: the display's library must not take the signal for itself.
#include "ClientProcess.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>

TEST(ClientSignal, SigtermOnARealDisplayRunsTheNormalShutdown) {
  ASSERT_FALSE(zorvtest::ClientProgram().empty()) << "client/Zorv_CL not found in the build tree";
  ScratchFolder folder;
  const pid_t pid = zorvtest::StartClient(folder.Path(), zorvtest::ClientDisplay::kInherit);
  ASSERT_TRUE(zorvtest::WaitForFile(folder.Path() / "log" / "client_0.log"));
  kill(pid, SIGTERM);
  const int status = zorvtest::WaitForExit(pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << folder.Read("stderr.txt");
  const std::u16string log = zorvtest::ReadUtf16File(folder.Path() / "log" / "client_0.log");
  EXPECT_NE(log.find(u" log end. "), std::u16string::npos);
}
