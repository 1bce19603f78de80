/*
 * Opens, accepts, shuts down and closes one Winsock socket chosen by a flag word, on top of the
 * helpers in CNBaseSock. Create makes the socket and leaves the remaining steps to Open, so a
 * single place undoes a failed attempt. m_SockType keeps the flags of a successful Create; Accept,
 * Shutdown and CloseClient consult it, so Create has to come first.
 */
#include "Net_CBaseSockEx.h"

#include "Sys_CustomAssert.h"

namespace qvk {

CNBaseSockEx::~CNBaseSockEx() {
  if (m_Socket != INVALID_SOCKET) Close();
}

// Returns 1 on success, -3 for a host that is null or not a dotted address, 0 if no socket can be
// made, and otherwise the code from Open. On success *piPort is overwritten with the local port,
// which tells the caller what the system chose when 0 was bound.
int CNBaseSockEx::Create(DWORD dwFlags, const char* pszHost, int* piPort, int iBackLog) {
  int iPort = *piPort;
  NASSERT((iPort > 5000) || (iPort == 0));
  if (pszHost == nullptr || inet_addr(pszHost) == INADDR_NONE) return -3;
  // The first match wins, UDP before TCP before ICMP. With none of them kind is 3 and Create
  // returns 0 without making a socket.
  UINT_PTR kind = (dwFlags & SOCKTYPE_UDP)    ? 0
                  : (dwFlags & SOCKTYPE_TCP)  ? 1
                  : (dwFlags & SOCKTYPE_ICMP) ? 2
                                              : 3;
  SOCKET s = kind == 3 ? 0 : CreateSocket(kind);
  if (s == 0) return 0;
  int iRes = Open(s, dwFlags, pszHost, iPort, iBackLog);
  if (iRes != 1) {
    CNBaseSock::Close(s);
    m_Socket = INVALID_SOCKET;
    return iRes;
  }
  *piPort = ntohs(m_LocalAddr.sin_port);
  m_SockType = dwFlags;
  if (dwFlags & SOCKTYPE_TCP) m_iClosed = 0;
  return 1;
}

// Every step of Create after the socket exists; the socket is attached.
int CNBaseSockEx::Open(SOCKET s, DWORD dwFlags, const char* pszHost, int iPort, int iBackLog) {
  m_Socket = s;
  if (dwFlags & SOCKTYPE_NONBLOCK) {
    ULONG on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) return 0;
  }
  // The server flag wins over the client flag; with neither, the buffer sizes are left alone.
  int bufSize = (dwFlags & SOCKTYPE_SERVER) ? 60000 : (dwFlags & SOCKTYPE_CLIENT) ? 40000 : 0;
  if (bufSize != 0) {
    SetBufSize(1, bufSize);
    SetBufSize(0, bufSize);
  }
  sockaddr_in addr;
  if (dwFlags & SOCKTYPE_SERVER) {
    if (!SetAddrFromHost(addr, pszHost, iPort)) return -2;
    int iBind = BindSock(s, addr);
    if (iBind != 1) return iBind;
    if ((dwFlags & SOCKTYPE_LISTEN) && listen(s, iBackLog) != 0) return 0;
    char hostName[256];
    if (gethostname(hostName, sizeof hostName) != 0) return 0;
  } else if ((dwFlags & SOCKTYPE_CLIENT) && (dwFlags & SOCKTYPE_TCP)) {
    if (!SetAddrFromHost(addr, pszHost, iPort)) return -2;
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      // A non-blocking connect reports WSAEWOULDBLOCK while it is still in progress, so only other
      // errors fail at once.
      if (WSAGetLastError() != WSAEWOULDBLOCK) {
        NASSERT_FAIL("connect Error");
        return 0;
      }
      if (!WaitSelect(s, 10)) {
        NASSERT_FAIL("selectからの応答がありませんでした");
        return 0;
      }
    }
  } else if (dwFlags & SOCKTYPE_CLIENT) {
    // A client without TCP does not connect: it binds the port on all local interfaces and pszHost
    // plays no part.
    if (!SetAddr(addr, INADDR_ANY, iPort)) return -2;
    int iBind = BindSock(s, addr);
    if (iBind != 1) return iBind;
  }
  // Create reads the port back from m_LocalAddr, so this has to follow the bind or connect that
  // gives the socket its address.
  int len = sizeof m_LocalAddr;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&m_LocalAddr), &len) != 0) return 0;
  return 1;
}

int CNBaseSockEx::Accept(SOCKET* pSock, sockaddr_in* pAddr) {
  constexpr DWORD kListening = SOCKTYPE_SERVER | SOCKTYPE_TCP | SOCKTYPE_LISTEN;
  NASSERT((m_SockType & kListening) == kListening);
  sockaddr_in addr{};
  int len = sizeof addr;
  SOCKET s = accept(m_Socket, reinterpret_cast<sockaddr*>(&addr), &len);
  // Also the result when a non-blocking socket has no client waiting; pSock and pAddr stay
  // untouched.
  if (s == INVALID_SOCKET) return 0;
  *pSock = s;
  if (pAddr != nullptr) *pAddr = addr;
  return 1;
}

// Passing 0 or m_Socket means the own socket. Returns 1 when done, -1 when there was no connection
// left to shut down, and 0 on other failures.
int CNBaseSockEx::Shutdown(SOCKET s, int iHow) {
  if (m_SockType & SOCKTYPE_UDP) {
    m_iClosed = 1;
    return 1;
  }
  if (!(m_SockType & SOCKTYPE_TCP) || s == INVALID_SOCKET) return 0;
  bool own = s == 0 || s == m_Socket;
  if (shutdown(own ? m_Socket : s, iHow) == 0) {
    // Closing one direction leaves the other in use, so only SD_BOTH marks the socket closed.
    if (own && iHow == SD_BOTH) m_iClosed = 1;
    return 1;
  }
  int err = WSAGetLastError();
  if (err == WSAENOTCONN || err == WSAENOTSOCK) {
    if (own) m_iClosed = 1;
    return -1;
  }
  NASSERT_FAIL("shutdown Error");
  return 0;
}

int CNBaseSockEx::CloseClient(SOCKET s) {
  if (!(m_SockType & SOCKTYPE_LISTEN)) return 0;
  CNBaseSock::Close(s);
  return 1;
}

void CNBaseSockEx::Close() {
  CNBaseSock::Close(m_Socket);
  m_SockType = 0;
  m_iClosed = 1;
}

int CNBaseSockEx::SendTo(SOCKET target, const void* pData, int iSize, t_NSendRest* pRest) {
  return Send(target, pData, iSize, pRest, m_iSendRetry, m_iSendSleep);
}

int CNBaseSockEx::SendTo(const sockaddr_in& to, const void* pData, int iSize) {
  return CNBaseSock::SendTo(to, pData, iSize);
}

int CNBaseSockEx::RecvFrom(SOCKET source, void* pBuf, int iSize) {
  return Recv(source, pBuf, iSize);
}

int CNBaseSockEx::RecvFrom(sockaddr_in* pFrom, void* pBuf, int iSize) {
  return CNBaseSock::RecvFrom(pFrom, pBuf, iSize);
}

}  // namespace qvk
