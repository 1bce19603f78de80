// scripts/launch, which scripts/run starts on the release build, run here on
// this build's programs: the client beside the loopback servers, ended by
// closing its window or by SIGTERM to the script. Either way the script ends
// and no process it started is left (its process group is empty).
#include "XWindow.h"

#include "ClientProcess.h"
#include "SampleData.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using zorvtest::ReadText;
using zorvtest::WaitForText;

// A port of the kind that nothing listens on just now.
int FreePort(int type) {
  const int s = socket(AF_INET, type, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  close(s);
  return port;
}

// The script in a process group of its own, on the test's display.
pid_t StartScript(const fs::path& runFolder, const std::string& loopbackArgs) {
  const fs::path build = zorvtest::ClientProgram().parent_path().parent_path();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  setenv("LOOPBACK_ARGS", loopbackArgs.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path script = fs::path(ZORV_SOURCE_DIR) / "scripts" / "launch";
  execl(script.c_str(), script.c_str(), build.c_str(), runFolder.c_str(), static_cast<char*>(nullptr));
  _exit(121);
}

// A run folder with the sample data on free ports, and the loopback servers'
// arguments for it (the master on a 127.0.N.x address of this process).
std::string PrepareRun(const ScratchFolder& run, int network) {
  const int udp = FreePort(SOCK_DGRAM), tcp = FreePort(SOCK_STREAM);
  const std::string status = "127.0.0.1:" + std::to_string(udp) + "," + std::to_string(tcp);
  std::string error;
  EXPECT_TRUE(WriteSampleData(run.Path(), error, std::u16string(status.begin(), status.end()))) << error;
  run.Write(".sample-data", "");
  const std::string master =
      "127.0." + std::to_string(network) + "." + std::to_string(1 + getpid() % 250) + ":11100";
  return "--status " + status + " --master " + master + " --game 127.0.0.1:0";
}

bool GroupEmpty(pid_t group) {
  return kill(-group, 0) != 0 && errno == ESRCH;
}

TEST(RunScript, ClosingTheWindowOrSigtermEndsClientAndServersLeavingNothing) {
  for (const bool bySignal : {false, true}) {
    SCOPED_TRACE(bySignal ? "SIGTERM" : "window closed");
    ScratchFolder run;
    const std::string args = PrepareRun(run, 50);
    ASSERT_FALSE(HasFailure());
    const pid_t script = StartScript(run.Path(), args);
    ASSERT_TRUE(WaitForText(run.Path() / "log" / "loopback_servers.txt", "zorv_loopback_servers: status"));
    ASSERT_TRUE(zorvtest::WaitForFile(run.Path() / "log" / "client_0.log"));
    const int client = std::stoi("0" + e2e::CommandOutput("pgrep -g " + std::to_string(script) + " -x Zorv_CL"));
    ASSERT_GT(client, 0);
    e2e::XWindow window;
    ASSERT_TRUE(window.Find(client));
    if (bySignal)
      kill(script, SIGTERM);
    else
      ASSERT_TRUE(window.Close(client));
    const int exit = zorvtest::WaitForExit(script);
    EXPECT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(0, WEXITSTATUS(exit)) << ReadText(run.Path() / "log" / "loopback_servers.txt");
    EXPECT_TRUE(GroupEmpty(script)) << e2e::CommandOutput("ps -o pid,args -g " + std::to_string(script));
    if (!GroupEmpty(script)) kill(-script, SIGKILL);
    EXPECT_TRUE(WaitForText(run.Path() / "log" / "loopback_servers.txt", "zorv_loopback_servers: stopped"));
    EXPECT_NE(std::u16string::npos, zorvtest::ReadUtf16File(run.Path() / "log" / "client_0.log").find(u" log end. "));
  }
}

// A second launch of the client in a folder where one runs says so and ends
// at once, before it starts anything or touches the first run's logs.
TEST(RunScript, ASecondRunInTheSameFolderStopsAndTouchesNothing) {
  ScratchFolder run;
  const std::string args = PrepareRun(run, 51);
  ASSERT_FALSE(HasFailure());
  const pid_t first = StartScript(run.Path(), args);
  ASSERT_TRUE(WaitForText(run.Path() / "log" / "loopback_servers.txt", "zorv_loopback_servers: status"));
  ASSERT_TRUE(zorvtest::WaitForFile(run.Path() / "log" / "client_0.log"));
  // The first run goes on writing both: what they held must stay at their start.
  const std::string servers = ReadText(run.Path() / "log" / "loopback_servers.txt");
  const std::string log = ReadText(run.Path() / "log" / "client_0.log");

  const fs::path build = zorvtest::ClientProgram().parent_path().parent_path();
  const fs::path script = fs::path(ZORV_SOURCE_DIR) / "scripts" / "launch";
  const fs::path said = run.Path().parent_path() / (run.Path().filename().string() + "-second.txt");
  const std::string command = "LOOPBACK_ARGS='" + args + "' timeout 60 " + script.string() + " " + build.string() +
                              " " + run.Path().string() + " 2>" + said.string();
  const int second = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(second));
  EXPECT_EQ(1, WEXITSTATUS(second)) << "124: the second run went on until the time-out";
  EXPECT_NE(std::string::npos, ReadText(said).find("a client already runs in")) << ReadText(said);
  fs::remove(said);
  EXPECT_EQ(0u, ReadText(run.Path() / "log" / "loopback_servers.txt").rfind(servers, 0));
  EXPECT_EQ(0u, ReadText(run.Path() / "log" / "client_0.log").rfind(log, 0));
  EXPECT_EQ(1, std::stoi("0" + e2e::CommandOutput("pgrep -c -g " + std::to_string(first) + " -x Zorv_CL")));

  kill(first, SIGTERM);
  const int exit = zorvtest::WaitForExit(first);
  EXPECT_TRUE(WIFEXITED(exit));
  if (!GroupEmpty(first)) kill(-first, SIGKILL);
}

}  // namespace
