// zorv_loopback_servers: the status service, the master server and the game
// server of a local run, on loopback addresses, until SIGTERM or SIGINT. It
// prints every message the client sends, decoded (account names and passwords
// masked). Every account name and password logs in, unless --account or
// --password names the one that does.
//   zorv_loopback_servers [--status HOST:UDP,TCP] [--master HOST:PORT] [--game HOST:PORT]
//                         [--account NAME] [--password TEXT]
// The addresses default to the sample data's. The engine's log goes to
// log/loopback_servers_*.log below the current folder. ZORV_WALKER_STAND_MS
// in the environment keeps the passer-by standing that long (tests that
// click it want more than its usual moment).
#include "SampleServers.h"
#include "loopback/LoopbackServers.h"
#include "loopback/SampleWorld.h"

#include <Sys_ExLogFile.h>
#include <Sys_NFileFunc.h>

#include <win32.h>
#include <winsock2.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_nStop = 0;

void OnSignal(int) {
  g_nStop = 1;
}

// "host:a" or "host:a,b" into its parts; false for a text without a colon.
bool SplitAddress(const char* pszText, std::string& host, int& a, int* pB) {
  const char* pColon = std::strchr(pszText, ':');
  if (pColon == nullptr) return false;
  host.assign(pszText, pColon);
  char* pEnd = nullptr;
  a = static_cast<int>(std::strtol(pColon + 1, &pEnd, 10));
  if (pB == nullptr) return *pEnd == '\0';
  if (*pEnd != ',') return false;
  *pB = static_cast<int>(std::strtol(pEnd + 1, &pEnd, 10));
  return *pEnd == '\0';
}

int Usage(const char* pszWhy) {
  std::fprintf(stderr,
               "zorv_loopback_servers: %s\nusage: zorv_loopback_servers [--status HOST:UDP,TCP] "
               "[--master HOST:PORT] [--game HOST:PORT] [--account NAME] [--password TEXT]\n",
               pszWhy);
  return 2;
}

void PrintNew(const std::vector<loopback::t_ClientMessage>& log, size_t& uShown) {
  for (; uShown < log.size(); ++uShown) std::printf("%s\n", log[uShown].Describe().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  loopback::t_LoopbackSettings settings;
  settings.m_StatusHost = sample::kStatusHost;
  settings.m_nStatusUdp = sample::kStatusUdpPort;
  settings.m_nStatusTcp = sample::kStatusTcpPort;
  settings.m_MasterHost = sample::kMasterHost;
  settings.m_nMasterPort = sample::kMasterPort;
  settings.m_GameHost = sample::kGameHost;
  settings.m_nGamePort = sample::kGamePort;
  std::string account = sample::kAccount;
  std::string password = sample::kPassword;
  bool bAnyAccount = true;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage(("missing value of " + option).c_str());
    const char* pszValue = argv[++i];
    bool bGood = true;
    if (option == "--status")
      bGood = SplitAddress(pszValue, settings.m_StatusHost, settings.m_nStatusUdp, &settings.m_nStatusTcp);
    else if (option == "--master")
      bGood = SplitAddress(pszValue, settings.m_MasterHost, settings.m_nMasterPort, nullptr);
    else if (option == "--game")
      bGood = SplitAddress(pszValue, settings.m_GameHost, settings.m_nGamePort, nullptr);
    else if (option == "--account")
      account = pszValue, bAnyAccount = false;
    else if (option == "--password")
      password = pszValue, bAnyAccount = false;
    else
      return Usage(("unknown option " + option).c_str());
    if (!bGood) return Usage(("bad address " + std::string(pszValue)).c_str());
  }
  // The chat server's port follows the game server's; any free one when the game server takes any.
  settings.m_nChatPort = settings.m_nGamePort != 0 ? settings.m_nGamePort + 1 : 0;

  qvk::NCreateDirectory("log", false);
  qvk::CNLogFile log;
  if (!log.Open("log/loopback_servers", "log")) {
    std::fprintf(stderr, "zorv_loopback_servers: cannot write log/loopback_servers_0.log\n");
    return 1;
  }
  qvk::NSetGlobalLog(&log);
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
    std::fprintf(stderr, "zorv_loopback_servers: no sockets\n");
    return 1;
  }
  loopback::CLoopbackServers servers;
  servers.m_Master.m_Account = account;
  servers.m_Master.m_Password = password;
  servers.m_Master.m_bAnyAccount = bAnyAccount;
  loopback::SetUpSampleWorld(servers);
  if (const char* pszStand = std::getenv("ZORV_WALKER_STAND_MS"); pszStand != nullptr)
    servers.m_Game.m_dwWalkerStandMs = static_cast<uint32_t>(std::strtoul(pszStand, nullptr, 10));
  std::string error;
  if (!servers.Start(settings, error)) {
    std::fprintf(stderr, "zorv_loopback_servers: %s (is another copy running?)\n", error.c_str());
    WSACleanup();
    qvk::NSetGlobalLog(nullptr);
    return 1;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  std::printf("zorv_loopback_servers: status %s udp %d tcp %d, master %s:%d, game %s:%d, chat udp %d\n",
              settings.m_StatusHost.c_str(), servers.StatusUdpPort(), servers.StatusTcpPort(),
              settings.m_MasterHost.c_str(), servers.MasterPort(), settings.m_GameHost.c_str(),
              servers.GamePort(), servers.ChatPort());
  std::fflush(stdout);
  size_t uMasterShown = 0;
  size_t uGameShown = 0;
  size_t uChatShown = 0;
  while (g_nStop == 0) {
    servers.Pump();
    PrintNew(servers.m_Master.m_Log, uMasterShown);
    PrintNew(servers.m_Game.m_Log, uGameShown);
    for (; uChatShown < servers.m_Chat.m_Lines.size(); ++uChatShown)
      std::printf("%s\n", loopback::LoopbackChatServer::Describe(servers.m_Chat.m_Lines[uChatShown]).c_str());
    log.Flush(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("zorv_loopback_servers: stopped\n");
  WSACleanup();
  qvk::NSetGlobalLog(nullptr);
  log.Close();
  return 0;
}
