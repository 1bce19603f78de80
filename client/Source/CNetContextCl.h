// The client's owner of its server connections while the process "main"
// runs: the engine's frame controller with the master-server and the
// game-server links, their dispatch managers, the game-server receive
// context, the chat-server client holder and the traffic statistics of both
// links. The network-frame task pumps it once a frame; login, play and the
// error watch end the connections in stages. Main thread only.
#pragma once

#include "CNetContextBase.h"

#include <Gam_CNPerformRecorder.h>

#include <cstdint>
#include <memory>

namespace qvk {
class CNNetClToGs1;
class CNNetCtlCL1;
struct t_NNetCtlParam;
struct t_NetChatServer;
}  // namespace qvk
class CChatClientHolder;
class CGameNetClToGs;
class CNetPlayHooks;
class CNNetPacketDispatchManagerClToMs;
struct t_NetTrafficStat;

class CNetContextCl : public CNetContextBase {
 public:
  // The master server's TCP port.
  static constexpr int kMasterPortTcp = 11100;
  static constexpr int kGsTypeLimit = 461;
  static constexpr int kMsTypeLimit = 63;
  static constexpr int kChatStartParam = 5;
  // The longest the staged end waits for the servers, all stages together:
  // the messenger's resend interval. Each stage has a limit of its own (the
  // connect and the room leave 60 s, a request ten resends), which together
  // would keep a closing client for minutes; past this the links are closed
  // at once, as after any failed stage.
  static constexpr uint32_t kEndWaitLimitMs = 12000;
  // Performance records of the game-server link's last frame: messages sent
  // and received, bytes sent and received, wire bytes received.
  enum : int32_t { kPerfGsSent = 1000, kPerfGsRecv, kPerfGsBytesSent, kPerfGsBytesRecv, kPerfGsWireRecv };

  CNetContextCl();
  ~CNetContextCl() override;

  // Sizes the buffers (throws the integer -1 when it cannot) and creates the
  // parts; a part that cannot be allocated stays null. True.
  bool Create();
  // Creates both links from the parameter record, binds the client's
  // callbacks and starts the chat client; false when either fails.
  bool StartNet();
  // The per-frame pump (nothing while not started).
  void Update();
  // Ends the connections: true when everything ended in order, false after a
  // hard close (an error posted, or no end within kEndWaitLimitMs).
  bool Disconnect(bool bCloseNow, bool bLogoutFirst);
  bool EndSession() { return Disconnect(false, false); }
  bool CloseAll() { return Disconnect(true, false); }
  bool LogoutAndClose() { return Disconnect(true, true); }
  // Closes everything, releases the links and the chat client.
  void Term();
  // Frees every part; the destructor runs it.
  void Destroy();

  qvk::CNNetClToGs1* GetNetClToGs() const;
  bool ConnectChat(const qvk::t_NetChatServer* pServers, int nCount, uint32_t dwA, uint32_t dwB);
  bool IsChatReady() const;
  bool IsStarted() const { return m_bStarted; }

  // The parameter record that StartNet hands to the engine.
  qvk::t_NNetCtlParam MakeParam() const;
  // The master server's TCP port for this context (kMasterPortTcp unless
  // set otherwise before StartNet).
  void SetMasterPort(int nPort) { m_nMasterPort = nPort; }

  bool m_bStarted = false;
  qvk::CNNetCtlCL1* m_pNetCtl = nullptr;
  CNNetPacketDispatchManagerClToMs* m_pDispatchMs = nullptr;
  CGameNetClToGs* m_pGameNet = nullptr;
  CChatClientHolder* m_pChat = nullptr;
  t_NetTrafficStat* m_pStatGs = nullptr;
  t_NetTrafficStat* m_pStatMs = nullptr;
  qvk::CNPerformRecorder m_Perform;
  uint32_t m_dwFrame = 0;
  // What the request senders and the receive context read of the play data
  // (the own character, its actor and the managers around them); not owned,
  // null while nobody provides it.
  CNetPlayHooks* m_pPlayHooks = nullptr;

 private:
  void BindCallbacks();
  void StorePerformance();
  // Pumps the controller, sleeping 1 ms, while bWaiting() holds: false as
  // soon as the controller posts an error or the end's time is up.
  template <class Pred>
  bool WaitWhile(Pred bWaiting);
  bool HardClose();
  bool LogoutFromMaster();

  int m_nMasterPort = kMasterPortTcp;
  // When the staged end began (timeGetTime).
  uint32_t m_dwEndStart = 0;
};

// Fills the engine login's 70-byte record of a text; the text's length.
int ProtectLoginText(uint8_t* pRecord, const char* pszText);
// The network context of the foreground process; null when none runs.
CNetContextCl* GetNetContext();
// The engine frame client's log callback: the text, cut to 2,047 characters,
// into the client log.
void NetLogCallback(const char* pszText);
