// An extended socket: the socket wrapper with creation by kind flags,
// accept, shutdown, and sends and receives with its own retry settings.
#pragma once

#include "Net_CBaseSock.h"

namespace qvk {

class CNBaseSockEx : public CNBaseSock {
 public:
  // Kind flags (m_SockType).
  static constexpr DWORD SOCKTYPE_SERVER = 1u << 1;    // bind to the given address and port
  static constexpr DWORD SOCKTYPE_CLIENT = 1u << 2;    // connect (TCP) or bind to any address (UDP)
  static constexpr DWORD SOCKTYPE_ICMPSOCK = 1u << 3;  // the ICMP socket of a base network
  static constexpr DWORD SOCKTYPE_UDP = 1u << 4;
  static constexpr DWORD SOCKTYPE_TCP = 1u << 5;
  static constexpr DWORD SOCKTYPE_ICMP = 1u << 6;
  static constexpr DWORD SOCKTYPE_NONBLOCK = 1u << 7;
  static constexpr DWORD SOCKTYPE_LISTEN = 1u << 8;

  CNBaseSockEx() = default;
  ~CNBaseSockEx();

  // Makes the socket. 1 on success (piPort then holds the bound port);
  // 0 a socket call failed; -1 address in use; -2 no address or address not
  // available; -3 the host is no dotted IPv4 address.
  int Create(DWORD dwFlags, const char* pszHost, int* piPort, int iBackLog);
  // A pending connection of this listening socket: 1 with it, 0 when none.
  int Accept(SOCKET* pSock, sockaddr_in* pAddr);
  // TCP: 1 done; -1 the connection was already gone; 0 another failure.
  // UDP: marks the socket closed, 1. Others: 0.
  int Shutdown(SOCKET s, int iHow);
  // Closes a connection accepted by this listening socket; 1, or 0 when
  // this socket does not listen.
  int CloseClient(SOCKET s);
  // Closes the own socket.
  void Close();

  // Stream send on a connection (0: the own connected socket); a send result.
  int SendTo(SOCKET target, const void* pData, int iSize, t_NSendRest* pRest);
  // One datagram to an address; 1 sent, 0 not.
  int SendTo(const sockaddr_in& to, const void* pData, int iSize);
  // Stream receive from a connection (0: the own connected socket).
  int RecvFrom(SOCKET source, void* pBuf, int iSize);
  // One datagram and its sender.
  int RecvFrom(sockaddr_in* pFrom, void* pBuf, int iSize);

  bool IsClosed() const { return m_iClosed != 0; }

  DWORD m_SockType = 0;
  sockaddr_in m_LocalAddr{};
  int m_iClosed = 1;
  int m_iSendRetry = 1;   // would-block answers a TCP send tolerates in a row
  int m_iSendSleep = 50;  // would-block answers between 1-ms pauses

 private:
  int Open(SOCKET s, DWORD dwFlags, const char* pszHost, int iPort, int iBackLog);
};

}  // namespace qvk
