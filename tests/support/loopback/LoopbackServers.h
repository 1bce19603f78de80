// The three loopback servers together: a status service that lists one world
// (its master server), the master server and the game server that master
// binds rooms to. Tests start them on ports the system picks; a local run
// on the sample data's. Pumped by the owner; main thread only.
#pragma once

#include "fake/FakeStatusServer.h"
#include "loopback/LoopbackChatServer.h"
#include "loopback/LoopbackGameServer.h"
#include "loopback/LoopbackMasterServer.h"

#include <memory>
#include <string>

namespace loopback {

struct t_LoopbackSettings {
  std::string m_StatusHost = "127.0.0.1";
  int m_nStatusUdp = 0;  // 0: a port the system picks
  int m_nStatusTcp = 0;
  std::string m_MasterHost = "127.0.0.1";
  int m_nMasterPort = 0;
  std::string m_GameHost = "127.0.0.1";
  int m_nGamePort = 0;
  int m_nChatPort = 0;  // the chat server's UDP port, on the game server's host
};

class CLoopbackServers {
 public:
  // Starts all three and lists the world; false with the reason.
  bool Start(const t_LoopbackSettings& settings, std::string& error);
  // Accepts, reads and answers on every server once.
  void Pump();
  // Sets the status service's list: the usable world, and when bWithFull a
  // second world that is full (flag 0x20).
  void ListWorlds(bool bWithFull);
  // Every server reads and answers nothing.
  void SetSilent(bool bSilent);

  int StatusUdpPort() const { return m_pStatus ? m_pStatus->UdpPort() : 0; }
  int StatusTcpPort() const { return m_pStatus ? m_pStatus->TcpPort() : 0; }
  int MasterPort() const { return m_Master.Port(); }
  int GamePort() const { return m_Game.Port(); }
  int ChatPort() const { return m_Chat.Port(); }

  std::unique_ptr<fake::FakeStatusServer> m_pStatus;
  LoopbackMasterServer m_Master;
  LoopbackGameServer m_Game;
  LoopbackChatServer m_Chat;

 private:
  bool StartChat(uint32_t addr, std::string& error);
  // The game server plays the character the master's newest select chose.
  void PlaySelected();

  t_LoopbackSettings m_Settings;
  size_t m_uSelectsSeen = 0;
};

}  // namespace loopback
