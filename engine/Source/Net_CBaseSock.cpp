#include "Net_CBaseSock.h"

#include <cstring>

#include "Bas_GNStr.h"
#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

constexpr int kSendStep = 1400;

// These errors mean that retrying is pointless; Send reports them as a shutdown so that the caller
// can close the connection.
bool IsConnectionGone(int err) {
  return err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAEINVAL;
}

// The rest points into the caller's data and is not a copy, so that data must stay alive. With
// 1400 of 3000 bytes sent, it starts at offset 1400 and has 1600 bytes.
void KeepRest(t_NSendRest* pRest, const BYTE* pData, int iSent, int iSize) {
  if (pRest == nullptr) return;
  pRest->pData = pData + iSent;
  pRest->iSize = iSize - iSent;
}

// The process-wide time record of WaitSelect.
timeval s_WaitTime;

}  // namespace

CNBaseSock::CNBaseSock() : m_dwFlags(0), m_Socket(INVALID_SOCKET) {}

// The socket must be closed before the object goes; the destructor does not do it.
CNBaseSock::~CNBaseSock() {
  NASSERT(m_Socket == (SOCKET)(~0));
}

// Kinds 0, 1 and 2 create a UDP, TCP or ICMP socket; any other value is taken as an existing
// socket handle. Failure gives 0, not INVALID_SOCKET.
SOCKET CNBaseSock::CreateSocket(UINT_PTR kind) {
  SOCKET s;
  switch (kind) {
    case 0:
      s = socket(AF_INET, SOCK_DGRAM, 0);
      break;
    case 1:
      s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
      break;
    case 2:
      s = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
      break;
    default:
      s = static_cast<SOCKET>(kind);
      break;
  }
  return s == INVALID_SOCKET ? 0 : s;
}

void CNBaseSock::Close(SOCKET s) {
  if (s == INVALID_SOCKET) return;
  int iRes = closesocket(s);
  NASSERT(iRes == 0);
  // m_Socket is reset only if it was the one closed, so closing an accepted client keeps the
  // listener.
  if (iRes == 0 && s == m_Socket) m_Socket = INVALID_SOCKET;
}

// Returns 1 on success, -1 for an address in use, -2 for one not available here and 0 for any
// other error.
int CNBaseSock::BindSock(SOCKET s, const sockaddr_in& addr) {
  if (bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return 1;
  switch (WSAGetLastError()) {
    case WSAEADDRINUSE:
      return -1;
    case WSAEADDRNOTAVAIL:
      return -2;
    default:
      return 0;
  }
}

// ulAddr is already in network byte order, while iPort is in host order. Port -1 selects the
// registered FTP port, or 21 if the services database has no entry.
int CNBaseSock::SetAddr(sockaddr_in& addr, ULONG ulAddr, int iPort) {
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = ulAddr;
  if (iPort == -1) {
    const servent* ftp = getservbyname("ftp", "tcp");
    addr.sin_port = ftp ? static_cast<USHORT>(ftp->s_port) : htons(21);
  } else {
    NASSERT(iPort < 0xffff);
    addr.sin_port = htons(static_cast<USHORT>(iPort));
  }
  return 1;
}

int CNBaseSock::SetAddrFromHost(sockaddr_in& addr, const char* pszHost, int iPort) {
  ULONG ulAddr = INADDR_ANY;
  // No host means every local interface; a host that cannot be resolved fails with 0.
  if (pszHost != nullptr && pszHost[0] != '\0') {
    ulAddr = ResolveAddr(pszHost, 0);
    if (ulAddr == 0) return 0;
  }
  return SetAddr(addr, ulAddr, iPort);
}

// Accepts only dotted addresses, because inet_addr looks up no names. With FLG_RESOLVE_REVERSE the
// address is looked up and entry index of the result is returned; an index outside the list falls
// back to the first entry.
ULONG CNBaseSock::ResolveAddr(const char* pszHost, int index) {
  NASSERT(index >= 0);
  char host[128];
  NStrCopy(host, pszHost, sizeof host);
  ULONG ulAddr = inet_addr(host);
  if (ulAddr == INADDR_NONE) return 0;
  if ((m_dwFlags & FLG_RESOLVE_REVERSE) == 0) return ulAddr;
  const hostent* h = gethostbyaddr(reinterpret_cast<const char*>(&ulAddr), 4, AF_INET);
  if (h == nullptr || h->h_addr_list[0] == nullptr) {
    NASSERT_FAIL("gethostbyaddr Error");
    return 0;
  }
  int count = 0;
  while (h->h_addr_list[count] != nullptr) ++count;
  ULONG found;
  std::memcpy(&found, h->h_addr_list[index >= 0 && index < count ? index : 0], 4);
  return found;
}

// Reports the first address listed for this machine's name. A null pszOut just tests whether there
// is one.
int CNBaseSock::GetMyAddr(char* pszOut, int iSize) {
  char name[128];
  if (gethostname(name, sizeof name) != 0) return 0;
  const hostent* h = gethostbyname(name);
  if (h == nullptr) return 0;
  NASSERT(h->h_addrtype == AF_INET);
  if (h->h_addrtype != AF_INET) return 0;
  if (pszOut != nullptr) {
    ULONG ulAddr;
    std::memcpy(&ulAddr, h->h_addr_list[0], 4);
    AddrToStr(ulAddr, pszOut, iSize);
  }
  return 1;
}

void CNBaseSock::AddrToStr(ULONG ulAddr, char* pszOut, int iSize) {
  in_addr In;
  In.s_addr = ulAddr;
  const char* text = inet_ntoa(In);
  NASSERT(strlen(inet_ntoa(In)) < static_cast<size_t>(iSize));
  NStrCopy(pszOut, text, static_cast<size_t>(iSize));
}

bool CNBaseSock::IsPortRegistered(int iPort) {
  if (iPort == 0) return false;
  NASSERT((iPort > 1024) && (iPort < (0xffff - 2)));
  return getservbyport(htons(static_cast<USHORT>(iPort)), nullptr) != nullptr;
}

// Returns 1 only if the setting was changed; 0 means failure or that it already was as wanted.
// With iWanted 0 and TCP_NODELAY at 0, Nagle is on, so the option is flipped to 1.
int CNBaseSock::SetNagle(int iWanted) {
  DWORD noDelay = 0;
  int len = sizeof noDelay;
  if (getsockopt(m_Socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&noDelay), &len) != 0) return 0;
  bool nagleOn = noDelay == 0;
  if (nagleOn == (iWanted != 0)) return 0;
  noDelay ^= 1;
  return setsockopt(m_Socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                    sizeof noDelay) == 0
             ? 1
             : 0;
}

int CNBaseSock::SetBufSize(int iWhich, int iSize) {
  NASSERT((8192 <= iSize) && (iSize <= 61440));
  if (m_Socket == INVALID_SOCKET) return 0;
  int name = iWhich ? SO_SNDBUF : SO_RCVBUF;
  int OptVal = 0;
  int len = sizeof OptVal;
  if (getsockopt(m_Socket, SOL_SOCKET, name, reinterpret_cast<char*>(&OptVal), &len) != 0) {
    NASSERT_FAIL("getsockopt Error");
    return 0;
  }
  if (OptVal == iSize) return 1;
  NASSERT(OptVal < iSize);
  if (setsockopt(m_Socket, SOL_SOCKET, name, reinterpret_cast<const char*>(&iSize), sizeof iSize) != 0 &&
      WSAGetLastError() != WSAEWOULDBLOCK) {
    NASSERT_FAIL("setsockopt Error");
    return 0;
  }
  len = sizeof OptVal;
  // Read back because the system may choose another size than the one requested; only an exact
  // match counts as success.
  if (getsockopt(m_Socket, SOL_SOCKET, name, reinterpret_cast<char*>(&OptVal), &len) != 0) {
    NASSERT_FAIL("getsockopt Error");
    return 0;
  }
  return OptVal == iSize ? 1 : 0;
}

int CNBaseSock::WaitSelect(SOCKET s, int iSeconds) {
  // Relies on the last error of the failed call, so no other socket call may come in between. Any
  // error but "would block" returns 0 without waiting.
  if (WSAGetLastError() != WSAEWOULDBLOCK) return 0;
  fd_set readSet, writeSet, exceptSet;
  FD_ZERO(&readSet);
  FD_ZERO(&writeSet);
  FD_ZERO(&exceptSet);
  FD_SET(s, &readSet);
  FD_SET(s, &writeSet);
  FD_SET(s, &exceptSet);
  s_WaitTime.tv_sec = iSeconds;
  s_WaitTime.tv_usec = 0;
  return select(0, &readSet, &writeSet, &exceptSet, &s_WaitTime) > 0 ? 1 : 0;
}

int CNBaseSock::SendTo(const sockaddr_in& to, const void* pData, int iDataSize) {
  NASSERT(iDataSize < 450);
  int r = sendto(m_Socket, static_cast<const char*>(pData), iDataSize, 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
  return r == SOCKET_ERROR ? 0 : 1;
}

// Sends everything in pieces of at most 1400 bytes. Returns OK, OK_WAIT if any retry was needed,
// or an error code, with the unsent part in pRest.
int CNBaseSock::Send(SOCKET s, const void* pData, int iDataSize, t_NSendRest* pRest, int iRetryMax,
                     int iSleepSpacing) {
  if (s == 0) {
    NASSERT(m_Socket != 0);
    NASSERT(m_Socket != (SOCKET)(~0));
    s = m_Socket;
  }
  const BYTE* p = static_cast<const BYTE*>(pData);
  int iSent = 0;
  UINT uiRetryCnt = 0;
  UINT uiPauseCnt = 0;
  UINT uiTotalRetry = 0;
  try {
    while (iSent < iDataSize) {
      int step = iDataSize - iSent < kSendStep ? iDataSize - iSent : kSendStep;
      int r = send(s, reinterpret_cast<const char*>(p + iSent), step, 0);
      if (r != SOCKET_ERROR) {
        iSent += r;
        // Progress resets both counters, so the limit applies to consecutive blocked attempts and
        // not to the whole message.
        uiRetryCnt = 0;
        uiPauseCnt = 0;
        continue;
      }
      int err = WSAGetLastError();
      // A retry limit of -1 means none. With a limit of 5, six blocked attempts in a row are
      // retried and the seventh ends the call.
      int stop = IsConnectionGone(err)   ? BASESOCK_SEND_RES_ERR_SHOUTDOWN
                 : err != WSAEWOULDBLOCK ? BASESOCK_SEND_RES_ERR_NOSEND
                 : (iRetryMax != -1 && uiRetryCnt > static_cast<UINT>(iRetryMax))
                     ? BASESOCK_SEND_RES_ERR_RETRY
                     : BASESOCK_SEND_RES_OK;
      if (stop != BASESOCK_SEND_RES_OK) {
        KeepRest(pRest, p, iSent, iDataSize);
        return stop;
      }
      // Gives up the processor now and then while blocked: with a spacing of 3, the fifth blocked
      // attempt in a row is the first to sleep.
      if (uiPauseCnt > static_cast<UINT>(iSleepSpacing)) {
        Sleep(1);
        uiPauseCnt = 0;
      }
      ++uiRetryCnt;
      ++uiPauseCnt;
      ++uiTotalRetry;
      NASSERT(uiRetryCnt < 300000);
    }
  } catch (...) {
    NASSERT_FAIL("想定外の例外");
    KeepRest(pRest, p, iSent, iDataSize);
    return BASESOCK_SEND_RES_ERR_RETRY;
  }
  return uiTotalRetry == 0 ? BASESOCK_SEND_RES_OK : BASESOCK_SEND_RES_OK_WAIT;
}

// Returns the byte count, -1 for a reset connection and 0 for other errors, including when no
// datagram is waiting. pFrom is written only on success.
int CNBaseSock::RecvFrom(sockaddr_in* pFrom, void* pBuf, int iSize) {
  sockaddr_in from{};
  int fromLen = sizeof from;
  int r =
      recvfrom(m_Socket, static_cast<char*>(pBuf), iSize, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
  if (r == SOCKET_ERROR) return WSAGetLastError() == WSAECONNRESET ? -1 : 0;
  if (pFrom != nullptr) *pFrom = from;
  return r;
}

// -1 tells the caller to close the connection, 0 that there is nothing to read now.
int CNBaseSock::Recv(SOCKET s, void* pBuf, int iSize) {
  if (s == 0) s = m_Socket;
  int r = recv(s, static_cast<char*>(pBuf), iSize, 0);
  if (r == SOCKET_ERROR) {
    int err = WSAGetLastError();
    return (err == WSAECONNRESET || err == WSAECONNABORTED) ? -1 : 0;
  }
  // 0 is the peer's orderly close; data that looks like a marker is still data.
  return r == 0 ? -1 : r;
}

// Adds the data as little-endian words, with an odd last byte as a word of its own, and returns
// the complement. Bytes 01 02 03 give 0x0201 + 0x0003 = 0x0204, so the result is 0xFDFB.
WORD CNBaseSock::Checksum(const void* pData, int iSize) {
  const BYTE* p = static_cast<const BYTE*>(pData);
  DWORD sum = 0;
  int i = 0;
  for (; i + 1 < iSize; i += 2) sum += static_cast<DWORD>(p[i] | (p[i + 1] << 8));
  if (i < iSize) sum += p[i];
  sum = (sum >> 16) + (sum & 0xFFFF);
  // The first fold can itself carry: 0x1FFFF becomes 0x10000, and this second one brings the carry
  // back into the low word.
  sum += sum >> 16;
  return static_cast<WORD>(~sum);
}

int NWSAStartup() {
  WSADATA WSAData;
  if (WSAStartup(MAKEWORD(1, 1), &WSAData) != 0) return 0;
  if (WSAData.wVersion != MAKEWORD(1, 1)) {
    // A successful WSAStartup must be balanced by a cleanup, even if the version is refused.
    WSACleanup();
    return 0;
  }
  if (WSAGetLastError() == WSAVERNOTSUPPORTED) return 0;
  NASSERT(WSAData.iMaxSockets > 1000);
  return 1;
}

}  // namespace qvk
