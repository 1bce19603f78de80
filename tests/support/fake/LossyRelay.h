// A UDP relay on 127.0.0.1 between a client and a server that drops,
// duplicates and reorders datagrams on a fixed seed. The client sends to
// Port(); the relay forwards to the server from a second socket and sends the
// server's answers back to the last client address it saw.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace fake {

class LossyRelay {
 public:
  // Chances in percent for each datagram.
  struct Odds {
    int m_iDrop = 0;
    int m_iDuplicate = 0;
    int m_iReorder = 0;
  };

  LossyRelay(int iServerPort, uint32_t seed, Odds odds);
  ~LossyRelay();
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  int Port() const { return m_iPort; }
  void SetOdds(Odds odds) { m_Odds = odds; }
  // Forwards what is waiting on both sides (bounded).
  void Pump();

  int Forwarded() const { return m_iForwarded; }
  int Dropped() const { return m_iDropped; }
  int Duplicated() const { return m_iDuplicated; }
  int Reordered() const { return m_iReordered; }

 private:
  struct Side {
    SOCKET m_hIn = INVALID_SOCKET;
    std::optional<std::vector<char>> m_Held;  // waits for the next datagram
  };
  void PumpSide(Side& from, SOCKET hOut, bool bToServer);
  void Deliver(SOCKET hOut, const std::vector<char>& bytes, bool bToServer);
  bool Roll(int iPercent);

  Side m_Front;  // faces the client
  Side m_Back;   // faces the server
  sockaddr_in m_Server{};
  std::optional<sockaddr_in> m_Client;
  int m_iPort = 0;
  Odds m_Odds;
  std::mt19937 m_Rng;
  int m_iForwarded = 0;
  int m_iDropped = 0;
  int m_iDuplicated = 0;
  int m_iReordered = 0;
};

// A non-blocking UDP socket bound to 127.0.0.1 on a system-chosen port.
SOCKET OpenLoopbackUdp(int* piPort);
sockaddr_in LoopbackAddr(int iPort);

}  // namespace fake
