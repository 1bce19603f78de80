// TCP transport of the server-status client: requests and answers back to
// back on one connection made at once when the transport opens.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <string>
#include <vector>

class CRequestClientTcp {
 public:
  CRequestClientTcp() = default;
  virtual ~CRequestClientTcp();
  CRequestClientTcp(const CRequestClientTcp&) = delete;
  CRequestClientTcp& operator=(const CRequestClientTcp&) = delete;

  // Called after the connection is made and after it was closed.
  virtual void OnConnected() {}
  virtual void OnClosed() {}

  // Resolves the host and connects (blocking).
  bool Open(const char* pszHost, int iPort);
  // Converts the first word to network order in place and sends the buffer;
  // an error closes the connection.
  bool Send(void* pBuf, int iSize);
  // True once iSize bytes of one answer have arrived; the bytes of an answer
  // that comes in pieces are kept until it is whole. The first word comes
  // back in host order. An error or the peer's close closes the connection.
  bool Recv(int iWaitSec, void* pBuf, int iSize);
  void Close();
  bool IsOpen() const { return m_Socket != 0; }

  bool m_bTrace = false;

 private:
  SOCKET m_Socket = 0;
  std::string m_strHost;
  int m_iPort = 0;
  std::vector<BYTE> m_Pending;  // the first bytes of an answer still incomplete
};
