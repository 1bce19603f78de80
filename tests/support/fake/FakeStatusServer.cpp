/*
 * Answers status requests over UDP and TCP from the scripted public fields. Pump reads the
 * sockets, logs each request and hands it to Answer, which builds the bytes; Emit then cuts them,
 * chooses the transport and may queue parts in m_TcpLater for later pumps. The sockets are
 * non-blocking and no thread runs here, so nothing moves unless the test pumps.
 */
#include "fake/FakeStatusServer.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace fake {

namespace {

// Port 0 lets the system choose, so the real number has to be asked for after the bind.
int BoundPort(SOCKET s) {
  sockaddr_in addr{};
  int len = sizeof(addr);
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

SOCKET OpenLoopback(int type, const char* pszHost = "127.0.0.1", int iPort = 0) {
  SOCKET s = socket(AF_INET, type, type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP);
  if (s == INVALID_SOCKET) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = inet_addr(pszHost);
  addr.sin_port = htons(static_cast<USHORT>(iPort));
  if (bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    closesocket(s);
    throw std::runtime_error(std::string("status server: cannot bind ") + pszHost + ":" +
                             std::to_string(iPort));
  }
  // Pump reads until a call returns nothing, so a blocking socket would hang the test there.
  ULONG nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  return s;
}

// The highest byte goes first: 0x01020304 is stored as 01 02 03 04, the shifts being 24, 16, 8 and
// 0.
void PutBE32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (24 - 8 * i));
}

}  // namespace

FakeStatusServer::FakeStatusServer() : FakeStatusServer("127.0.0.1", 0, 0) {}

FakeStatusServer::FakeStatusServer(const char* pszHost, int iUdpPort, int iTcpPort) {
  m_Udp = OpenLoopback(SOCK_DGRAM, pszHost, iUdpPort);
  // The destructor does not run when a constructor throws, so the UDP socket already open must be
  // closed here.
  try {
    m_Listen = OpenLoopback(SOCK_STREAM, pszHost, iTcpPort);
  } catch (...) {
    closesocket(m_Udp);
    throw;
  }
  listen(m_Listen, 4);
  m_iUdpPort = BoundPort(m_Udp);
  m_iTcpPort = BoundPort(m_Listen);
}

FakeStatusServer::~FakeStatusServer() {
  for (SOCKET s : {m_Udp, m_Listen, m_Conn})
    if (s != INVALID_SOCKET) closesocket(s);
}

// The name field runs from 12 to 43. At most 31 characters are copied into the zeroed array, so
// byte 43 stays zero and a longer name is cut but still terminated. Bytes not written here stay
// zero.
std::array<BYTE, 56> FakeStatusServer::Record(DWORD addr, DWORD value8, const char* name, BYTE flags,
                                              DWORD v48, DWORD v52) {
  std::array<BYTE, 56> r{};
  r[0] = 0xA1;
  PutBE32(&r[4], addr);
  PutBE32(&r[8], value8);
  std::strncpy(reinterpret_cast<char*>(&r[12]), name, 31);
  r[44] = flags;
  PutBE32(&r[48], v48);
  PutBE32(&r[52], v52);
  return r;
}

// Handles UDP first, then takes a TCP connection if there is none yet. m_Conn is kept until
// destruction, so one server object serves a single TCP connection.
void FakeStatusServer::Pump() {
  BYTE buf[64];
  sockaddr_in from{};
  int fromLen = sizeof(from);
  int n;
  while ((n = recvfrom(m_Udp, reinterpret_cast<char*>(buf), sizeof(buf), 0,
                       reinterpret_cast<sockaddr*>(&from), &fromLen)) > 0) {
    // Must be set before Answer, because SendUdp replies to this address.
    m_LastFrom = from;
    m_Requests.emplace_back(buf, buf + n);
    // A datagram of another size is logged but not answered.
    if (n == 8) Answer(buf, true);
    // recvfrom overwrites the length with the address size it used, so it is reset for the next
    // call.
    fromLen = sizeof(from);
  }
  if (m_Conn == INVALID_SOCKET) {
    SOCKET s = accept(m_Listen, nullptr, nullptr);
    if (s != INVALID_SOCKET) {
      ULONG nonBlocking = 1;
      ioctlsocket(s, FIONBIO, &nonBlocking);
      m_Conn = s;
    }
  }
  if (m_Conn == INVALID_SOCKET) return;
  // One held-back piece per pump, so that the client sees answers in parts.
  if (!m_TcpLater.empty()) {
    // Sent before new requests are read, so a half queued by this pump's own answers waits for a
    // later pump.
    SendTcp(m_TcpLater.front());
    m_TcpLater.pop_front();
  }
  while ((n = recv(m_Conn, reinterpret_cast<char*>(buf), sizeof(buf), 0)) > 0)
    m_TcpIn.insert(m_TcpIn.end(), buf, buf + n);
  // TCP keeps no message borders, so bytes collect until eight are there. With 20 bytes two
  // requests are answered and four bytes wait for the rest.
  while (m_TcpIn.size() >= 8) {
    m_Requests.emplace_back(m_TcpIn.begin(), m_TcpIn.begin() + 8);
    Answer(m_TcpIn.data(), false);
    m_TcpIn.erase(m_TcpIn.begin(), m_TcpIn.begin() + 8);
  }
}

// Gives up after 500 rounds with a 2 ms sleep each, nominally one second. A count already reached
// returns true without pumping.
bool FakeStatusServer::PumpUntilRequests(size_t n) {
  for (int i = 0; i < 500 && m_Requests.size() < n; ++i) {
    Pump();
    if (m_Requests.size() < n) Sleep(2);
  }
  return m_Requests.size() >= n;
}

// The type is the first four bytes, big-endian: 00 00 00 03 is the count request. Type 5 gets one
// 60-byte answer per record, so an empty record list sends nothing; other types are ignored.
void FakeStatusServer::Answer(const BYTE* pRequest, bool bUdp) {
  if (m_bSilent) return;
  const DWORD type =
      DWORD{pRequest[0]} << 24 | DWORD{pRequest[1]} << 16 | DWORD{pRequest[2]} << 8 | pRequest[3];
  if (type == 3) {
    std::vector<BYTE> answer(8);
    PutBE32(&answer[0], m_dwNumType);
    PutBE32(&answer[4], m_dwServerNum);
    Emit(answer, bUdp);
  } else if (type == 5) {
    for (const auto& record : m_Records) {
      std::vector<BYTE> answer(4);
      PutBE32(&answer[0], m_dwWorkType);
      answer.insert(answer.end(), record.begin(), record.end());
      Emit(answer, bUdp);
    }
  }
}

// The cut must lie between zero and the answer's length, which is 8 bytes for a count and 60 for a
// work answer. It comes before the split, so the halves divide what is left.
void FakeStatusServer::Emit(std::vector<BYTE> bytes, bool bUdp) {
  bytes.resize(bytes.size() - static_cast<size_t>(m_iCutBytes));
  if (bUdp) return SendUdp(bytes);
  if (!m_bSplitTcp) return SendTcp(bytes);
  auto half = bytes.begin() + static_cast<long>(bytes.size() / 2);
  // A first half may go out at once only when nothing is queued, or it would overtake older bytes.
  // With two records A and B, A's first half is sent, and A's second, B's first and B's second
  // half follow, one per pump.
  if (m_TcpLater.empty())
    SendTcp(std::vector<BYTE>(bytes.begin(), half));
  else
    m_TcpLater.emplace_back(bytes.begin(), half);
  m_TcpLater.emplace_back(half, bytes.end());
}

void FakeStatusServer::SendUdp(const std::vector<BYTE>& bytes) {
  sendto(m_Udp, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0,
         reinterpret_cast<const sockaddr*>(&m_LastFrom), sizeof(m_LastFrom));
}

void FakeStatusServer::SendTcp(const std::vector<BYTE>& bytes) {
  if (m_Conn != INVALID_SOCKET)
    send(m_Conn, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
}

}  // namespace fake
