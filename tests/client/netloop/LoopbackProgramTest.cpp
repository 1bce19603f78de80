#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <NF1_CNetClToMs1.h>
#include <NF1_CNetFrmCl.h>
#include <Sys_TNSecureStrBuff.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "CNetContextCl.h"
#include "ClientProcess.h"
#include "LogCapture.h"
#include "ScratchFolder.h"
#include "net/NetTestPeer.h"

namespace {

namespace fs = std::filesystem;

// zorv_loopback_servers with its arguments, its standard output and error
// kept in files of the folder.
pid_t StartServers(const fs::path& folder, const std::vector<std::string>& args) {
  const fs::path program = zorvtest::BuiltProgram(fs::path("tests") / "sample" / "zorv_loopback_servers");
  EXPECT_FALSE(program.empty());
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(122);
  const int out = open((folder / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(120);
  if (chdir(folder.c_str()) != 0) _exit(120);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(121);
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits (bounded) until the file holds the text.
bool WaitForText(const fs::path& file, const std::string& text) {
  for (int i = 0; i < 1000; ++i) {
    if (Read(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int ProtectText(BYTE* record, const char* text) {
  qvk::TNSecureStrBuff<65> buffer;
  const int n = buffer.SetString(text);
  std::memcpy(record, &buffer, sizeof buffer);
  return n;
}

const std::vector<std::string> kEphemeral = {"--status",    "127.0.0.1:0,0", "--master",
                                             "127.0.0.1:0", "--game",        "127.0.0.1:0"};

TEST(LoopbackProgram, ServesALoginAndEndsCleanlyOnEachTerminationSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    ScratchFolder folder;
    LogCapture log(folder.Path());
    const pid_t pid = StartServers(folder.Path(), kEphemeral);
    ASSERT_TRUE(WaitForText(folder.Path() / "stdout.txt", "game 127.0.0.1:"));
    int master = 0;
    const std::string banner = Read(folder.Path() / "stdout.txt");
    ASSERT_EQ(1,
              std::sscanf(banner.c_str() + banner.find("master 127.0.0.1:"), "master 127.0.0.1:%d", &master));

    nettest::WinsockSession winsock;
    qvk::CNNetCtlCL1 ctl;
    CNetContextCl context;
    context.SetMasterPort(master);
    ASSERT_TRUE(ctl.Create(context.MakeParam()));
    ctl.GetNetClToMs()->m_iReceiveTypeMax = ctl.GetNetClToMs()->m_iSendTypeMax = CNetContextCl::kMsTypeLimit;
    ctl.SetProtectTextFunc(ProtectText);
    ctl.ConnectClToMs("127.0.0.1");
    for (int i = 0; i < 3000 && ctl.GetStatusClToMs() != qvk::NETFRMCL1_CLTOMS_STS_OK; ++i) {
      ctl.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ctl.LoginClToMs("player", "zorv");
    for (int i = 0; i < 3000 && ctl.GetLoginStatus() == qvk::NETFRMCL1_LOGIN_STS_EXEC; ++i) {
      ctl.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(1, ctl.GetLoginStatus()) << "the sample account logs in";
    ctl.Release();
    EXPECT_TRUE(
        WaitForText(folder.Path() / "stdout.txt", "master 32 engine login account=\"player\" password=***"));

    kill(pid, signal);
    const int status = zorvtest::WaitForExit(pid);
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(0, WEXITSTATUS(status)) << signal;
    EXPECT_NE(std::string::npos, Read(folder.Path() / "stdout.txt").find("zorv_loopback_servers: stopped"));
    EXPECT_EQ(std::string::npos, Read(folder.Path() / "stdout.txt").find("zorv\""))
        << "the password never shows";
  }
}

TEST(LoopbackProgram, SaysOnStandardErrorWhyItCannotStart) {
  ScratchFolder folder;
  pid_t pid = StartServers(folder.Path(), {"--colour", "red"});
  int status = zorvtest::WaitForExit(pid);
  EXPECT_EQ(2, WEXITSTATUS(status));
  EXPECT_NE(std::string::npos, Read(folder.Path() / "stderr.txt").find("unknown option --colour"));

  nettest::WinsockSession winsock;
  int port = 0;
  const SOCKET taken = nettest::ListenLoopback(port);
  pid = StartServers(folder.Path(), {"--status", "127.0.0.1:0," + std::to_string(port), "--master",
                                     "127.0.0.1:0", "--game", "127.0.0.1:0"});
  status = zorvtest::WaitForExit(pid);
  EXPECT_EQ(1, WEXITSTATUS(status)) << "a port in use";
  EXPECT_NE(std::string::npos,
            Read(folder.Path() / "stderr.txt").find("cannot bind 127.0.0.1:" + std::to_string(port)));
  closesocket(taken);
}

}  // namespace
