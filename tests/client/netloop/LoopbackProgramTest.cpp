/*
 * Runs zorv_loopback_servers as a separate process and judges it from outside, by what it prints,
 * how it treats a login from the client's own network code, and its exit status. The first test
 * reads the master port from the program's output, logs in through qvk::CNNetCtlCL1 and ends the
 * program with a signal. The second gives it arguments it cannot run with. Both sides meet in the
 * scratch folder, where the child's stdout.txt and stderr.txt are read.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <NF1_CNetClToMs1.h>
#include <NF1_CNetFrmCl.h>
#include <Sys_TNSecureStrBuff.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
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

using zorvtest::ReadText;
using zorvtest::WaitForText;

// zorv_loopback_servers with its arguments, its standard output and error
// kept in files of the folder.
pid_t StartServers(const fs::path& folder, const std::vector<std::string>& args) {
  const fs::path program = zorvtest::BuiltProgram(fs::path("tests") / "sample" / "zorv_loopback_servers");
  EXPECT_FALSE(program.empty());
  return zorvtest::StartProgram(program, folder, zorvtest::ClientDisplay::kNone, args);
}

// Copies the whole buffer object, not just its text, so record must have room for
// sizeof(qvk::TNSecureStrBuff<65>) bytes.
int ProtectText(BYTE* record, const char* text) {
  qvk::TNSecureStrBuff<65> buffer;
  const int n = buffer.SetString(text);
  std::memcpy(record, &buffer, sizeof buffer);
  return n;
}

// Port 0 lets the system pick a free port, so a run cannot clash with a port in use; the real
// numbers have to be read from the output.
const std::vector<std::string> kEphemeral = {"--status",    "127.0.0.1:0,0", "--master",
                                             "127.0.0.1:0", "--game",        "127.0.0.1:0"};

// Any account logs in unless the options name one; names and passwords never
// show in the output; each termination signal ends the program cleanly.
TEST(LoopbackProgram, ServesALoginAndEndsCleanlyOnEachTerminationSignal) {
  const struct {
    int signal;
    std::vector<std::string> strict;
    const char* account;
    const char* password;
    bool accepted;
  } cases[] = {
      {SIGTERM, {}, "newcomer", "anything", true},
      {SIGINT, {"--account", "player", "--password", "zorv"}, "player", "zorv", true},
      {SIGTERM, {"--account", "player", "--password", "zorv"}, "player", "guess", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    ScratchFolder folder;
    LogCapture log(folder.Path());
    std::vector<std::string> args = kEphemeral;
    args.insert(args.end(), c.strict.begin(), c.strict.end());
    const pid_t pid = StartServers(folder.Path(), args);
    ASSERT_TRUE(WaitForText(folder.Path() / "stdout.txt", "game 127.0.0.1:"));
    int master = 0;
    const std::string banner = ReadText(folder.Path() / "stdout.txt");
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
    // The connection advances only through Update, so it is polled for at most 3000 rounds of 1 ms
    // sleep or more.
    for (int i = 0; i < 3000 && ctl.GetStatusClToMs() != qvk::NETFRMCL1_CLTOMS_STS_OK; ++i) {
      ctl.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ctl.LoginClToMs(c.account, c.password);
    for (int i = 0; i < 3000 && ctl.GetLoginStatus() == qvk::NETFRMCL1_LOGIN_STS_EXEC; ++i) {
      ctl.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Status 1 is the accepted login. A refused case passes with any other status, so the wait for
    // the login line below is what proves that the request reached the server.
    EXPECT_EQ(c.accepted, ctl.GetLoginStatus() == 1);
    ctl.Release();
    EXPECT_TRUE(WaitForText(folder.Path() / "stdout.txt", "master 32 engine login account=*** password=***"));

    kill(pid, c.signal);
    const int status = zorvtest::WaitForExit(pid);
    // WIFEXITED is false for a process killed by the signal itself, so this holds only if the
    // program handles the signal and exits on its own.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const std::string output = ReadText(folder.Path() / "stdout.txt");
    EXPECT_NE(std::string::npos, output.find("zorv_loopback_servers: stopped"));
    // The search includes the opening quote because the bare password "zorv" would also match the
    // program's name in its own output.
    for (const char* secret : {c.account, c.password})
      EXPECT_EQ(std::string::npos, output.find('"' + std::string(secret))) << "shown in the clear: " << secret;
  }
}

TEST(LoopbackProgram, SaysOnStandardErrorWhyItCannotStart) {
  ScratchFolder folder;
  pid_t pid = StartServers(folder.Path(), {"--colour", "red"});
  int status = zorvtest::WaitForExit(pid);
  // Bad arguments give exit code 2, while a port that cannot be bound gives 1 below.
  EXPECT_EQ(2, WEXITSTATUS(status));
  EXPECT_NE(std::string::npos, ReadText(folder.Path() / "stderr.txt").find("unknown option --colour"));

  nettest::WinsockSession winsock;
  int port = 0;
  // Holds a port that the program is then told to use as the second status port. It is closed only
  // after the child has exited, so the bind must fail.
  const SOCKET taken = nettest::ListenLoopback(port);
  pid = StartServers(folder.Path(), {"--status", "127.0.0.1:0," + std::to_string(port), "--master",
                                     "127.0.0.1:0", "--game", "127.0.0.1:0"});
  status = zorvtest::WaitForExit(pid);
  EXPECT_EQ(1, WEXITSTATUS(status)) << "a port in use";
  EXPECT_NE(std::string::npos,
            ReadText(folder.Path() / "stderr.txt").find("cannot bind 127.0.0.1:" + std::to_string(port)));
  closesocket(taken);
}

}  // namespace
