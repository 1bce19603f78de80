// UDP transport of the server-status client: one datagram per request and
// per answer; answers are taken from any sender.
#pragma once

#include <win32.h>
#include <winsock2.h>

class CRequestClientUdp {
 public:
  CRequestClientUdp() = default;
  virtual ~CRequestClientUdp();
  CRequestClientUdp(const CRequestClientUdp&) = delete;
  CRequestClientUdp& operator=(const CRequestClientUdp&) = delete;

  // Fills the server address and makes the socket; sends nothing.
  bool Open(const char* pszHost, int iPort);
  // Converts the first word to network order in place and sends the buffer.
  bool Send(void* pBuf, int iSize);
  // Waits up to iWaitSec for one datagram of exactly iSize bytes; any other
  // size is dropped. The first word comes back in host order.
  bool Recv(int iWaitSec, void* pBuf, int iSize);
  void Close();

  bool m_bTrace = false;

 private:
  SOCKET m_Socket = 0;
  sockaddr_in m_SvAddr{};
};
