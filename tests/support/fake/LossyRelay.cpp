/*
 * Passes datagrams between a client and a server through two sockets, losing, doubling or swapping
 * some by seeded chance. Pump drains each side in turn; PumpSide rolls the fate of each datagram
 * and Deliver sends it on and counts it. A side can hold back one datagram to swap it with a later
 * one. The client's address is learned from its own traffic, so it has to send first.
 */
#include "fake/LossyRelay.h"

#include <stdexcept>

namespace fake {

namespace {
// Limits each side per pump, so steady traffic cannot keep Pump from returning.
constexpr int kMaxPerPump = 64;
}

sockaddr_in LoopbackAddr(int iPort) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<USHORT>(iPort));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// Winsock must be started before the call. piPort may be null when the caller does not need the
// port.
SOCKET OpenLoopbackUdp(int* piPort) {
  SOCKET h = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in addr = LoopbackAddr(0);
  ULONG nonBlocking = 1;
  int len = sizeof addr;
  if (h == INVALID_SOCKET || bind(h, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ioctlsocket(h, FIONBIO, &nonBlocking) != 0 ||
      getsockname(h, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("loopback UDP socket");
  if (piPort) *piPort = ntohs(addr.sin_port);
  return h;
}

LossyRelay::LossyRelay(int iServerPort, uint32_t seed, Odds odds)
    : m_Server(LoopbackAddr(iServerPort)), m_Odds(odds), m_Rng(seed) {
  // Has to precede both socket calls; the destructor balances it after closing them.
  WSADATA data;
  WSAStartup(0x0101, &data);
  m_Front.m_hIn = OpenLoopbackUdp(&m_iPort);
  m_Back.m_hIn = OpenLoopbackUdp(nullptr);
}

LossyRelay::~LossyRelay() {
  closesocket(m_Front.m_hIn);
  closesocket(m_Back.m_hIn);
  WSACleanup();
}

// The remainder is 0 to 99, so 0 percent never hits and 100 always does. Each call draws a number
// even at 0 percent, so adding or moving a roll changes the outcome for a given seed.
bool LossyRelay::Roll(int iPercent) {
  return static_cast<int>(m_Rng() % 100) < iPercent;
}

// The client's side goes first, so its address is known before the server's answers are sent back.
void LossyRelay::Pump() {
  PumpSide(m_Front, m_Back.m_hIn, true);
  PumpSide(m_Back, m_Front.m_hIn, false);
}

void LossyRelay::PumpSide(Side& from, SOCKET hOut, bool bToServer) {
  int iReceived = 0;
  for (int i = 0; i < kMaxPerPump; ++i) {
    std::vector<char> bytes(2048);
    sockaddr_in src{};
    int srcLen = sizeof src;
    const int n = recvfrom(from.m_hIn, bytes.data(), static_cast<int>(bytes.size()), 0,
                           reinterpret_cast<sockaddr*>(&src), &srcLen);
    if (n <= 0) break;
    ++iReceived;
    bytes.resize(n);
    if (bToServer) m_Client = src;
    if (Roll(m_Odds.m_iDrop)) {
      ++m_iDropped;
      continue;
    }
    // While one datagram is held no other can be, and this roll is not made.
    if (!from.m_Held && Roll(m_Odds.m_iReorder)) {
      ++m_iReordered;
      from.m_Held = bytes;
      continue;
    }
    Deliver(hOut, bytes, bToServer);
    if (Roll(m_Odds.m_iDuplicate)) {
      ++m_iDuplicated;
      Deliver(hOut, bytes, bToServer);
    }
    // Sending the held one after its successor makes the swap: with A held and B arriving, B goes
    // out before A, or B, B, A if B is doubled. A dropped B leaves A held.
    if (from.m_Held) {
      Deliver(hOut, *from.m_Held, bToServer);
      from.m_Held.reset();
    }
  }
  // Nothing came after a held datagram: it goes out late rather than never.
  if (iReceived == 0 && from.m_Held) {
    Deliver(hOut, *from.m_Held, bToServer);
    from.m_Held.reset();
  }
}

// Answers arriving before any client has sent are discarded uncounted. Callers pass the other
// side's socket, so the client sees answers come from the port it sent to. Duplicates count as
// forwarded too.
void LossyRelay::Deliver(SOCKET hOut, const std::vector<char>& bytes, bool bToServer) {
  if (!bToServer && !m_Client) return;
  const sockaddr_in to = bToServer ? m_Server : *m_Client;
  sendto(hOut, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
         sizeof to);
  ++m_iForwarded;
}

}  // namespace fake
