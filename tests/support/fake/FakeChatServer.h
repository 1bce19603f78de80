// A chat server on 127.0.0.1 for the tests: Net2 over UDP (a server-role
// reliable-UDP object) and over TCP (its own framing, written from the wire
// format), scriptable: the result it answers to each chat line, results held
// back until released, lines refused, a TCP side that accepts but never
// speaks, writes cut into small pieces, disconnects. Pumped by the test.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Cht_CNetChatLink.h"
#include "Net_CNet2UdpMsg.h"
#include "Sys_CNLzComp2.h"

namespace fake {

using Bytes = std::vector<BYTE>;

// Opens a server-role reliable-UDP object (initialised by the caller) on a
// free loopback port and returns the port.
int OpenUdpServerRole(qvk::CNNet2UdpMsg& udp);

class FakeChatServer : public qvk::CNNet2App {
 public:
  explicit FakeChatServer(uint64_t qwId);
  ~FakeChatServer();
  FakeChatServer(const FakeChatServer&) = delete;
  FakeChatServer& operator=(const FakeChatServer&) = delete;

  int UdpPort() const { return m_iUdpPort; }
  int TcpPort() const { return m_iTcpPort; }
  // The list entry of this server (a port of 0 leaves that service out).
  qvk::t_NetChatServer Entry(bool bUdp = true, bool bTcp = true) const;
  // Runs both sides once: UDP messages, TCP accept, reads and writes.
  void Pump();

  // Script.
  uint32_t m_dwResultCode = 11;  // answer to each chat line; 0 answers nothing
  BYTE m_byRetarget = 0;         // byte 9 of the answer
  bool m_bHoldResults = false;   // answers wait for ReleaseResults
  bool m_bRefuse = false;        // UDP lines not taken, so never acknowledged
  bool m_bTcpSilent = false;     // TCP connections accepted, nothing said
  size_t m_uiTcpChunk = 0;       // at most this many bytes written per Pump (0: all)
  void ReleaseResults();
  // To the client last heard from, over the transport it used.
  void SendToClient(const Bytes& msg);
  // Several TCP frames written in one go.
  void SendFramesTogether(const std::vector<Bytes>& msgs);
  void DropTcp();
  // The UDP side goes away (its socket closes) or comes back on its port.
  void StopUdp();
  void RestartUdp();

  // What arrived.
  std::vector<Bytes> m_Lines;  // chat lines (type 7), each once per delivery
  int m_iKeepAlives = 0;
  uint64_t m_qwClientId = 0;
  int m_iTcpAccepted = 0;

  // Messages from server to client.
  static Bytes ChatIn(BYTE byKind, uint32_t dwA, uint32_t dwB, uint32_t dwC, uint64_t qwSender, BYTE byFlag,
                      const std::u16string& sender, const std::u16string& target, const std::u16string& text,
                      const std::u16string& channel);
  static Bytes Result(uint32_t dwSerial, uint32_t dwCode, BYTE byRetarget);
  static Bytes UseTcp();
  static Bytes Channel(const std::u16string& name);
  static Bytes ChannelText(uint32_t dwD, const std::u16string& channel, const std::u16string& text);
  static Bytes Value(uint32_t dwD);
  // A TCP frame as the wire carries it.
  static Bytes Frame(uint16_t wType, const Bytes& payload);

  int OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) override;
  int OnUserAdded(uint64_t qwPeerId, uint32_t dwFlag) override;

 private:
  void Handle(const BYTE* p, uint32_t uiSize);
  void TcpAccept();
  void TcpRead();
  void TcpWrite();

  qvk::CNNet2UdpMsg m_Udp;
  uint64_t m_qwId;
  int m_iUdpPort = 0;
  int m_iTcpPort = 0;
  SOCKET m_hListen = INVALID_SOCKET;
  SOCKET m_hConn = INVALID_SOCKET;
  Bytes m_TcpIn;
  Bytes m_TcpOut;
  bool m_bLastTcp = false;
  uint64_t m_qwUdpPeer = 0;
  std::vector<Bytes> m_Held;
};

}  // namespace fake
