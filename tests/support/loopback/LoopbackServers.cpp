/*
 * Brings four servers up in one process and drives them by polling. Start opens them in dependency
 * order, because the room binding and the chat entry carry ports that are known only once the game
 * and chat servers listen. After that the owner calls Pump again and again, and a character select
 * seen by the master is handed to the game server on the way. ListWorlds, SetSilent and Pump use
 * the status server without a null check, so Start must have created it first.
 */
#include "loopback/LoopbackServers.h"

#include <win32.h>
#include <winsock2.h>

#include <stdexcept>

namespace loopback {

bool CLoopbackServers::Start(const t_LoopbackSettings& settings, std::string& error) {
  m_Settings = settings;
  try {
    m_pStatus = std::make_unique<fake::FakeStatusServer>(settings.m_StatusHost.c_str(), settings.m_nStatusUdp,
                                                         settings.m_nStatusTcp);
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
  if (!m_Master.Start(settings.m_nMasterPort, settings.m_MasterHost.c_str())) {
    error = "master server: cannot listen on " + settings.m_MasterHost + ":" +
            std::to_string(settings.m_nMasterPort);
    return false;
  }
  if (!m_Game.Start(settings.m_nGamePort, settings.m_GameHost.c_str())) {
    error =
        "game server: cannot listen on " + settings.m_GameHost + ":" + std::to_string(settings.m_nGamePort);
    return false;
  }
  // inet_addr reads dotted numbers only and gives network byte order; a host name would yield
  // INADDR_NONE.
  const ULONG gameAddr = inet_addr(settings.m_GameHost.c_str());
  if (!StartChat(static_cast<uint32_t>(gameAddr), error)) return false;
  // Port() and not the setting, since a setting of 0 lets the system pick.
  m_Master.m_Room = fake::RoomBind{static_cast<WORD>(m_Game.Port()), 3, 0x5000, 0xA1B2C3D4, 7, gameAddr};
  ListWorlds(false);
  return true;
}

// The character select names the chat server beside the game server.
bool CLoopbackServers::StartChat(uint32_t addr, std::string& error) {
  if (!m_Chat.Start(m_Settings.m_nChatPort)) {
    error = "chat server: cannot listen on UDP port " + std::to_string(m_Settings.m_nChatPort);
    return false;
  }
  m_Chat.m_qwWalkerId = m_Game.m_qwWalkerId;
  m_Chat.m_WalkerName = m_Game.m_WalkerName;
  m_Master.m_Select.m_ChatServers = {{addr, static_cast<uint32_t>(m_Chat.Port()), 0}};
  return true;
}

void CLoopbackServers::ListWorlds(bool bWithFull) {
  const ULONG masterAddr = inet_addr(m_Settings.m_MasterHost.c_str());
  m_pStatus->m_Records = {fake::FakeStatusServer::Record(masterAddr, 1, "Loopback", 0, 1500, 0)};
  if (bWithFull)
    m_pStatus->m_Records.push_back(fake::FakeStatusServer::Record(masterAddr, 2, "Full", 0x20, 9000, 0));
  m_pStatus->m_dwServerNum = static_cast<DWORD>(m_pStatus->m_Records.size());
}

void CLoopbackServers::SetSilent(bool bSilent) {
  m_pStatus->m_bSilent = bSilent;
  m_Master.m_bSilent = bSilent;
  m_Game.m_bSilent = bSilent;
  m_Chat.m_bSilent = bSilent;
}

void CLoopbackServers::PlaySelected() {
  // The index outlives the call, so each log entry is examined once; the log may only grow.
  for (; m_uSelectsSeen < m_Master.m_Log.size(); ++m_uSelectsSeen) {
    const t_ClientMessage& m = m_Master.m_Log[m_uSelectsSeen];
    if (m.m_ushType != 59) continue;
    for (const t_CharaSlot& slot : m_Master.m_Characters)
      if (slot.m_qwId == m.U("chara_id")) m_Game.PlayAs(slot);
  }
}

void CLoopbackServers::Pump() {
  m_pStatus->Pump();
  m_Master.Pump();
  // Sits between the two pumps so that a select logged in this round takes effect before the game
  // server reads.
  PlaySelected();
  m_Game.Pump();
  m_Game.PumpWalker();
  m_Chat.Pump();
}

}  // namespace loopback
