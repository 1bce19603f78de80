// The built client as a Linux process: without a display it says so and
// exits; the termination signals end it through its normal shutdown; a
// start-up failure reaches standard error.
#include "ClientLog.h"
#include "GameDataFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The client program of this build: the test program lives in the build
// tree, the client in its client/ folder.
fs::path ClientProgram() {
  for (fs::path dir = fs::read_symlink("/proc/self/exe").parent_path(); dir.has_relative_path();
       dir = dir.parent_path()) {
    if (fs::exists(dir / "client" / "Zorv_CL")) return dir / "client" / "Zorv_CL";
  }
  return {};
}

// The client started in the folder with no display variables, headless when
// asked; its standard error goes to the file "stderr.txt" there.
pid_t StartClient(const fs::path& folder, bool headless) {
  const fs::path program = ClientProgram();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (chdir(folder.c_str()) != 0 || err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(120);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (headless) {
    setenv("ZORV_HEADLESS", "1", 1);
  } else {
    unsetenv("ZORV_HEADLESS");
  }
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  _exit(121);
}

// The child's wait status; kills it and fails when it does not end in time.
int WaitForExit(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the client did not end";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

bool WaitForFile(const fs::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class ClientProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ClientProgram().empty()) << "client/Zorv_CL not found in the build tree";
  }
  ScratchFolder folder_;
};

TEST_F(ClientProcessTest, WithoutADisplayItSaysSoAndExitsNonZero) {
  const int status = WaitForExit(StartClient(folder_.Path(), false));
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
    fs::remove_all(folder_.Path() / "log");
    const pid_t pid = StartClient(folder_.Path(), true);
    // The log opens after the handlers are in place.
    ASSERT_TRUE(WaitForFile(folder_.Path() / "log" / "client_0.log"));
    kill(pid, signal);
    const int status = WaitForExit(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::u16string log = ClientLogText(folder_);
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
  const int status = WaitForExit(StartClient(folder_.Path(), true));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);  // -1
  const std::string err = folder_.Read("stderr.txt");
  EXPECT_NE(
      err.find("Zorv_CL: ログファイルの初期化に失敗しました。: " + (folder_.Path() / "log/client").string()),
      std::string::npos)
      << err;
}

}  // namespace
