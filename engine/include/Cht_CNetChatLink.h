// The chat client's link to the chat servers. UDP mode: one reliable UDP
// link to every chat server of the list, chat lines spread over the healthy
// ones. TCP mode: one server at a time in list order, moving on when an
// attempt fails.
#pragma once

#include <win32.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Net_CNet2Tcp.h"
#include "Net_CNet2UdpMsg.h"

namespace qvk {

// One chat server as the game server announces it.
struct t_NetChatServer {
  BYTE m_abyAddr[4];   // IPv4, first byte first; all 0: no server
  int32_t m_iUdpPort;  // 0 or below: no UDP service
  int32_t m_iTcpPort;  // 0 or below: no TCP service
};
static_assert(sizeof(t_NetChatServer) == 12);

class CNNetChatLink {
 public:
  CNNetChatLink() = default;
  ~CNNetChatLink();
  CNNetChatLink(const CNNetChatLink&) = delete;
  CNNetChatLink& operator=(const CNNetChatLink&) = delete;

  // Makes and initialises iUdpLinks UDP links and the TCP link; false (all
  // terminated) on any failure.
  bool Create(uint64_t qwOwnId, int iUdpLinks);
  // The application of every transport.
  void SetApp(CNNet2App* pApp);
  // Takes at most one server per UDP link, then Connect from the first.
  bool SetServers(const t_NetChatServer* pServers, int iCount, uint64_t qwOwnId, bool bUdpMode);
  // Starts the links of the mode; bKeepIndex goes on from the TCP index.
  bool Connect(bool bUdpMode, bool bKeepIndex);
  // Pumps the links; in TCP mode false once the last server failed.
  bool Update();
  // 0 sent; else a transport's code (5 when no link could take it).
  int Send(const void* pData, uint32_t uiSize, bool bToAll);
  void SetOwnId(uint64_t qwOwnId);
  bool IsEnable() const;
  bool IsConnected();
  bool IsAllLost() const;
  void Reset();
  void Term();

  bool IsUdpMode() const { return m_bUdpMode; }
  int GetStartedCount() const { return m_iStarted; }
  uint32_t GetTcpIndex() const { return m_uiTcpIndex; }
  size_t GetServerCount() const { return m_vServers.size(); }

 private:
  bool ConnectUdp();
  bool ConnectTcp();
  bool UpdateTcp();

  std::vector<t_NetChatServer> m_vServers;
  uint64_t m_qwOwnId = 0;
  std::vector<std::unique_ptr<CNNet2UdpMsg>> m_vUdp;
  int m_iStarted = 0;
  CNNet2Tcp m_Tcp;
  uint32_t m_uiTcpIndex = 0;
  bool m_bUdpMode = true;
};

}  // namespace qvk
