// A status server on 127.0.0.1 for the server-status client's tests: one UDP
// socket and one TCP listener on ephemeral ports, pumped by the test. It
// answers the count request and the work request (one answer per record)
// as scripted, and keeps every request it read.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <array>
#include <deque>
#include <vector>

namespace fake {

class FakeStatusServer {
 public:
  FakeStatusServer();
  // On the given loopback address and ports (0: one the system picks);
  // throws std::runtime_error when a socket cannot be bound.
  FakeStatusServer(const char* pszHost, int iUdpPort, int iTcpPort);
  ~FakeStatusServer();
  FakeStatusServer(const FakeStatusServer&) = delete;
  FakeStatusServer& operator=(const FakeStatusServer&) = delete;

  int UdpPort() const { return m_iUdpPort; }
  int TcpPort() const { return m_iTcpPort; }

  // Accepts a waiting connection, reads every whole request and answers it.
  void Pump();
  // Pumps until a request count is reached or the bounded wait ends.
  bool PumpUntilRequests(size_t n);
  // Sends raw bytes to the last UDP sender or on the TCP connection.
  void SendUdp(const std::vector<BYTE>& bytes);
  void SendTcp(const std::vector<BYTE>& bytes);
  bool HasConnection() const { return m_Conn != INVALID_SOCKET; }

  // A record as it travels: the four numbers big-endian.
  static std::array<BYTE, 56> Record(DWORD addr, DWORD value8, const char* name, BYTE flags, DWORD v48,
                                     DWORD v52);

  // The script.
  DWORD m_dwServerNum = 0;
  std::vector<std::array<BYTE, 56>> m_Records;
  bool m_bSilent = false;    // read requests, answer nothing
  DWORD m_dwNumType = 3;     // type word of the count answer
  DWORD m_dwWorkType = 5;    // type word of each work answer
  int m_iCutBytes = 0;       // bytes left off the end of each answer
  bool m_bSplitTcp = false;  // TCP answers go out in two writes, one pump apart

  // Every request read, as it came.
  std::vector<std::vector<BYTE>> m_Requests;

 private:
  void Answer(const BYTE* pRequest, bool bUdp);
  void Emit(std::vector<BYTE> bytes, bool bUdp);

  SOCKET m_Udp = INVALID_SOCKET;
  SOCKET m_Listen = INVALID_SOCKET;
  SOCKET m_Conn = INVALID_SOCKET;
  int m_iUdpPort = 0;
  int m_iTcpPort = 0;
  sockaddr_in m_LastFrom{};
  std::vector<BYTE> m_TcpIn;
  std::deque<std::vector<BYTE>> m_TcpLater;  // second halves of split answers
};

}  // namespace fake
