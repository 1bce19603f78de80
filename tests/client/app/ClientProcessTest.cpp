// The built client as a Linux process: without a display it says so and
// exits; the termination signals end it through its normal shutdown; a
// start-up failure reaches standard error.
#include "ClientProcess.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

using zorvtest::ClientDisplay;

class ClientProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(zorvtest::ClientProgram().empty()) << "client/Zorv_CL not found in the build tree";
  }
  ScratchFolder folder_;
};

TEST_F(ClientProcessTest, WithoutADisplayItSaysSoAndExitsNonZero) {
  const int status = zorvtest::WaitForExit(zorvtest::StartClient(folder_.Path(), ClientDisplay::kNone));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(folder_.Read("stderr.txt").find("no display: set DISPLAY"), std::string::npos);
  EXPECT_FALSE(folder_.Exists("log"));  // it started nothing
}

// Each signal ends the running client as its window's destruction does: no
// question, exit code 0, the log closed with its end banner.
TEST_F(ClientProcessTest, TerminationSignalsRunTheNormalShutdown) {
  zorvtest::WriteStaticDataFiles(folder_, "data");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    std::filesystem::remove_all(folder_.Path() / "log");
    const pid_t pid = zorvtest::StartClient(folder_.Path(), ClientDisplay::kHeadless);
    // The log opens after the handlers are in place.
    ASSERT_TRUE(zorvtest::WaitForFile(folder_.Path() / "log" / "client_0.log"));
    kill(pid, signal);
    const int status = zorvtest::WaitForExit(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::u16string log = zorvtest::ReadUtf16File(folder_.Path() / "log" / "client_0.log");
    const size_t completed = log.find(u"Client Initialize Completed.");
    ASSERT_NE(completed, std::u16string::npos);
    const size_t end = log.find(u" log end. ");
    ASSERT_NE(end, std::u16string::npos);
    EXPECT_GT(end, completed);
    EXPECT_EQ(folder_.Read("stderr.txt").find("MessageBoxA"), std::string::npos);  // nothing asked
  }
}

TEST_F(ClientProcessTest, AStartUpFailurePrintsItsMessageAndPath) {
  folder_.Write("log", "a file where the log folder belongs");
  const int status = zorvtest::WaitForExit(zorvtest::StartClient(folder_.Path(), ClientDisplay::kHeadless));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);  // -1
  const std::string err = folder_.Read("stderr.txt");
  EXPECT_NE(
      err.find("Zorv_CL: ログファイルの初期化に失敗しました。: " + (folder_.Path() / "log/client").string()),
      std::string::npos)
      << err;
}

}  // namespace
