/*
 * Plays the server end of a chat connection over UDP and TCP, moving only when Pump is called. UDP
 * messages arrive through the OnReceive callback and TCP ones are cut out of m_TcpIn by TcpRead;
 * both end in Handle, which records chat lines and answers them as scripted. SendToClient picks
 * the transport by m_bLastTcp: UDP messages go straight to the reliable-UDP object, while TCP
 * frames wait in m_TcpOut for TcpWrite.
 */
#include "fake/FakeChatServer.h"

#include <cstring>
#include <stdexcept>

#include "fake/LossyRelay.h"

namespace fake {

namespace {
// Writes the low byte first; Get reads the same order back, up to four bytes.
void Put(Bytes& b, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<BYTE>(value >> (8 * i)));
}
void PutText(Bytes& b, const std::u16string& text) {
  for (char16_t unit : text) Put(b, unit, 2);
  Put(b, 0, 2);
}
uint32_t Get(const BYTE* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}
}  // namespace

int OpenUdpServerRole(qvk::CNNet2UdpMsg& udp) {
  // The port is found free and then taken; another taker in between only
  // costs a retry.
  for (int attempt = 0; attempt < 20; ++attempt) {
    int port = 0;
    // The probe socket only finds out a port number and is closed at once so that Open can bind
    // it.
    closesocket(OpenLoopbackUdp(&port));
    try {
      udp.Open(port);
      return port;
    } catch (int) {
    }
  }
  throw std::runtime_error("no free UDP port");
}

FakeChatServer::FakeChatServer(uint64_t qwId) : m_qwId(qwId) {
  WSADATA data;
  WSAStartup(0x0101, &data);
  m_Udp.Init(qwId, 65536);
  // Set before the port opens, so that messages reach OnReceive and OnUserAdded of this object.
  m_Udp.SetApp(this);
  m_iUdpPort = OpenUdpServerRole(m_Udp);
  m_hListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // Port 0 lets the system choose; getsockname below reads the chosen port back into addr.
  sockaddr_in addr = LoopbackAddr(0);
  int len = sizeof addr;
  ULONG nonBlocking = 1;
  if (bind(m_hListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_hListen, 4) != 0 ||
      ioctlsocket(m_hListen, FIONBIO, &nonBlocking) != 0 ||
      getsockname(m_hListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("loopback TCP listener");
  m_iTcpPort = ntohs(addr.sin_port);
}

FakeChatServer::~FakeChatServer() {
  DropTcp();
  closesocket(m_hListen);
  m_Udp.Term();
  WSACleanup();
}

qvk::t_NetChatServer FakeChatServer::Entry(bool bUdp, bool bTcp) const {
  return qvk::t_NetChatServer{{127, 0, 0, 1}, bUdp ? m_iUdpPort : 0, bTcp ? m_iTcpPort : 0};
}

// Accepting and reading come before writing, so an answer to a TCP line can leave in the same
// call.
void FakeChatServer::Pump() {
  m_Udp.Update();
  TcpAccept();
  TcpRead();
  TcpWrite();
}

void FakeChatServer::StopUdp() {
  m_Udp.Reset();
}

void FakeChatServer::RestartUdp() {
  // Retries the old port because clients know the server by it. After 20 failures it returns with
  // the UDP side still closed.
  for (int attempt = 0; attempt < 20 && !m_Udp.IsOpen(); ++attempt) {
    try {
      m_Udp.Open(m_iUdpPort);
    } catch (int) {
    }
  }
}

int FakeChatServer::OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) {
  // Leaves before any state changes, so a refused line is neither recorded nor answered.
  if (m_bRefuse) return 0;
  m_qwUdpPeer = qwPeerId;
  m_bLastTcp = false;
  Handle(static_cast<const BYTE*>(pData), uiSize);
  return 1;
}

// A new peer becomes the target of SendToClient even before it has sent a message.
int FakeChatServer::OnUserAdded(uint64_t qwPeerId, uint32_t) {
  m_qwUdpPeer = qwPeerId;
  m_bLastTcp = false;
  return 1;
}

// Takes one message without its frame: type 6 is a keep-alive, type 7 a chat line, and anything
// else or a chat line below 31 bytes is ignored. Bytes 1-8 hold the client id and bytes 9-12 the
// serial that the answer repeats.
void FakeChatServer::Handle(const BYTE* p, uint32_t uiSize) {
  if (uiSize == 0) return;
  if (p[0] == 6) ++m_iKeepAlives;
  if (p[0] != 7 || uiSize < 31) return;
  m_Lines.emplace_back(p, p + uiSize);
  m_qwClientId = Get(p + 1, 4) | static_cast<uint64_t>(Get(p + 5, 4)) << 32;
  if (m_dwResultCode == 0) return;
  const Bytes answer = Result(Get(p + 9, 4), m_dwResultCode, m_byRetarget);
  if (m_bHoldResults)
    m_Held.push_back(answer);
  else
    SendToClient(answer);
}

void FakeChatServer::ReleaseResults() {
  // The target is chosen now, not when the answer was held, so a client that changed transport
  // gets it over the new one.
  for (const Bytes& msg : m_Held) SendToClient(msg);
  m_Held.clear();
}

void FakeChatServer::SendToClient(const Bytes& msg) {
  if (!m_bLastTcp) {
    m_Udp.SendReliable(m_qwUdpPeer, msg.data(), static_cast<uint32_t>(msg.size()));
    return;
  }
  const Bytes frame = Frame(1, msg);
  m_TcpOut.insert(m_TcpOut.end(), frame.begin(), frame.end());
}

// Bypasses m_TcpOut and the m_uiTcpChunk limit, so these frames overtake anything still queued.
void FakeChatServer::SendFramesTogether(const std::vector<Bytes>& msgs) {
  Bytes all;
  for (const Bytes& msg : msgs) {
    const Bytes frame = Frame(1, msg);
    all.insert(all.end(), frame.begin(), frame.end());
  }
  send(m_hConn, reinterpret_cast<const char*>(all.data()), static_cast<int>(all.size()), 0);
}

void FakeChatServer::DropTcp() {
  if (m_hConn == INVALID_SOCKET) return;
  closesocket(m_hConn);
  m_hConn = INVALID_SOCKET;
  // Half a frame left from the old connection would spoil the first frame of the next one.
  m_TcpIn.clear();
  m_TcpOut.clear();
}

void FakeChatServer::TcpAccept() {
  // Serves one connection at a time; another client waits in the listen queue until this one is
  // dropped.
  if (m_hConn != INVALID_SOCKET) return;
  m_hConn = accept(m_hListen, nullptr, nullptr);
  if (m_hConn == INVALID_SOCKET) return;
  ++m_iTcpAccepted;
  ULONG nonBlocking = 1;
  ioctlsocket(m_hConn, FIONBIO, &nonBlocking);
  if (m_bTcpSilent) return;
  Bytes id;
  Put(id, m_qwId, 8);
  // Assigning rather than appending discards frames queued while no client was connected, so the
  // server's id frame comes first.
  m_TcpOut = Frame(3, id);
}

void FakeChatServer::TcpRead() {
  if (m_hConn == INVALID_SOCKET) return;
  char buf[4096];
  const int n = recv(m_hConn, buf, sizeof buf, 0);
  if (n == 0) return DropTcp();  // the client went away
  if (n > 0) m_TcpIn.insert(m_TcpIn.end(), buf, buf + n);
  qvk::CNLzComp2 lz;
  // One read may bring several frames or part of one. Each has an 8-byte head: 4 bytes of marker,
  // the plain size and the packed size. An incomplete frame stays in m_TcpIn for a later Pump.
  while (m_TcpIn.size() >= 8) {
    const uint32_t plain = Get(&m_TcpIn[4], 2), packed = Get(&m_TcpIn[6], 2);
    if (m_TcpIn.size() < 8 + packed) break;
    BYTE content[8192];
    uint32_t got = 0;
    const bool ok = Get(&m_TcpIn[0], 4) == 0xE01B74F2 &&
                    lz.Decompress(content, sizeof content, got, &m_TcpIn[8], packed) && got == plain &&
                    got >= 4;
    m_TcpIn.erase(m_TcpIn.begin(), m_TcpIn.begin() + 8 + packed);
    if (!ok) throw std::runtime_error("bad frame from the client");
    const uint32_t type = Get(content, 2);
    // The 4 bytes of type and length plus an 8-byte id make 12.
    if (type == 3 && got >= 12) {
      m_qwClientId = Get(content + 4, 4) | static_cast<uint64_t>(Get(content + 8, 4)) << 32;
      m_bLastTcp = true;
    }
    if (type == 1) {
      m_bLastTcp = true;
      Handle(content + 4, got - 4);
    }
  }
}

void FakeChatServer::TcpWrite() {
  if (m_hConn == INVALID_SOCKET || m_TcpOut.empty()) return;
  const size_t want = m_uiTcpChunk ? std::min(m_uiTcpChunk, m_TcpOut.size()) : m_TcpOut.size();
  const int n = send(m_hConn, reinterpret_cast<const char*>(m_TcpOut.data()), static_cast<int>(want), 0);
  // Only the bytes actually sent are removed. With a chunk of 5, 12 queued bytes leave as 5, 5 and
  // 2 if each send takes them all.
  if (n > 0) m_TcpOut.erase(m_TcpOut.begin(), m_TcpOut.begin() + n);
}

// Packs type, payload length and payload together, then puts the marker and both sizes in front.
// The sizes are 16-bit fields, so the content must stay below 65536 bytes. The plain size includes
// the 4 bytes before the payload: a payload of 10 gives 14.
Bytes FakeChatServer::Frame(uint16_t wType, const Bytes& payload) {
  Bytes content;
  Put(content, wType, 2);
  Put(content, payload.size(), 2);
  content.insert(content.end(), payload.begin(), payload.end());
  Bytes packed(content.size() * 2 + 16);
  uint32_t packedSize = 0;
  qvk::CNLzComp2 lz;
  if (!lz.Compress(packed.data(), static_cast<uint32_t>(packed.size()), packedSize, content.data(),
                   static_cast<uint32_t>(content.size())))
    throw std::runtime_error("frame does not compress");
  Bytes frame;
  Put(frame, 0xE01B74F2, 4);
  Put(frame, content.size(), 2);
  Put(frame, packedSize, 2);
  frame.insert(frame.end(), packed.begin(), packed.begin() + packedSize);
  return frame;
}

Bytes FakeChatServer::ChatIn(BYTE byKind, uint32_t dwA, uint32_t dwB, uint32_t dwC, uint64_t qwSender,
                             BYTE byFlag, const std::u16string& sender, const std::u16string& target,
                             const std::u16string& text, const std::u16string& channel) {
  // The braces make one byte of value 8, the message type, not eight bytes.
  Bytes b{8};
  Put(b, 0, 4);
  b.push_back(byKind);
  Put(b, dwA, 4);
  Put(b, dwB, 4);
  Put(b, dwC, 4);
  Put(b, qwSender, 8);
  b.push_back(byFlag);
  // Lengths count UTF-16 units without the closing zero. Those of sender, target and channel are
  // single bytes, so these can be 255 units at most. The texts start at byte 32.
  b.push_back(static_cast<BYTE>(sender.size()));
  b.push_back(static_cast<BYTE>(target.size()));
  Put(b, text.size(), 2);
  b.push_back(static_cast<BYTE>(channel.size()));
  for (const auto* s : {&sender, &target, &text, &channel}) PutText(b, *s);
  return b;
}

Bytes FakeChatServer::Result(uint32_t dwSerial, uint32_t dwCode, BYTE byRetarget) {
  Bytes b{9};
  Put(b, dwSerial, 4);
  Put(b, dwCode, 4);
  b.push_back(byRetarget);
  return b;
}

Bytes FakeChatServer::UseTcp() {
  return Bytes{12};
}

Bytes FakeChatServer::Channel(const std::u16string& name) {
  Bytes b{16};
  Put(b, 0, 4);
  // The name field has a fixed 64 units, zero-filled; a longer name is cut, and one of 64 or more
  // has no closing zero. The message is 1 + 4 + 128 = 133 bytes.
  for (size_t i = 0; i < 64; ++i) Put(b, i < name.size() ? name[i] : 0, 2);
  return b;
}

Bytes FakeChatServer::ChannelText(uint32_t dwD, const std::u16string& channel, const std::u16string& text) {
  Bytes b{18};
  Put(b, dwD, 4);
  b.push_back(static_cast<BYTE>(channel.size()));
  Put(b, text.size(), 2);
  PutText(b, channel);
  PutText(b, text);
  return b;
}

Bytes FakeChatServer::Value(uint32_t dwD) {
  Bytes b{20};
  Put(b, dwD, 4);
  return b;
}

}  // namespace fake
