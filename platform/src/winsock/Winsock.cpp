/*
 * Implements the Winsock calls on top of the bsd bridge. A call typically checks its handle in the
 * socket table, then its arguments, then passes the descriptor on and turns a negative result into
 * SOCKET_ERROR with the last error set. The table also keeps what later calls need: buffer sizes
 * as asked for, the non-blocking mode, the ICMP identifier and whether a connect is under way.
 * connect sets that last mark and select clears it once the outcome shows. WSAStartup must have
 * succeeded before socket gives out handles.
 */
#include <layer/winsock.h>
#include <win32.h>
#include <winsock2.h>

#include <atomic>
#include <climits>
#include <cstring>

#include "Bsd.h"
#include "SocketTable.h"

namespace {

using winsock::Sockets;
using winsock::SocketState;

// Successful WSAStartup calls not yet matched by WSACleanup; socket refuses to work at 0.
std::atomic<int> g_startups{0};
std::atomic<int> g_startupError{0};
// 0 lets WSAStartup work out the version from the request.
std::atomic<WORD> g_grantedVersion{0};

constexpr WORD kHighestVersion = MAKEWORD(2, 2);
constexpr int kIcmpHeaderBytes = 8;
constexpr int kIpHeaderBytes = 20;

// Returns SOCKET_ERROR so that a caller can fail in one statement; functions that return a SOCKET
// use the comma operator to give INVALID_SOCKET instead.
int Failed(int error) {
  WSASetLastError(error);
  return SOCKET_ERROR;
}

// A bridge result: the value, or SOCKET_ERROR with the error kept.
int Result(long r) {
  return r < 0 ? Failed(static_cast<int>(-r)) : static_cast<int>(r);
}

bool Known(SOCKET s) {
  return Sockets().Known(s);
}

bool Known(SOCKET s, SocketState* copy) {
  return Sockets().Copy(s, copy);
}

template <typename Fn>
void Change(SOCKET s, Fn fn) {
  Sockets().Change(s, fn);
}

// The handle of a new descriptor; a descriptor beyond the table is closed again.
SOCKET Register(int fd, const SocketState& state) {
  // Owns the descriptor from here on: it ends up in the table or closed, so callers have nothing
  // to clean up.
  SOCKET s = Sockets().Add(fd, state);
  if (s == INVALID_SOCKET) {
    bsd::Close(fd);
    Failed(WSAEMFILE);
  }
  return s;
}

int Fd(SOCKET s) {
  return winsock::SocketTable::Fd(s);
}

// Fills the IPv4 header the system leaves out of an ICMP datagram read.
void PutIpHeader(BYTE* out, int totalLen, const sockaddr_in& from) {
  std::memset(out, 0, kIpHeaderBytes);
  // Version 4 and a header length of 5 words, which is 20 bytes.
  out[0] = 0x45;
  // The total length goes in network order: 84 is stored as 0 and 84. The checksum and the
  // destination address stay zero.
  out[2] = static_cast<BYTE>(totalLen >> 8);
  out[3] = static_cast<BYTE>(totalLen);
  out[8] = 64;
  out[9] = IPPROTO_ICMP;
  std::memcpy(out + 12, &from.sin_addr, 4);
}

// Makes an ICMP datagram look like a read from a raw socket. The payload is received 20 bytes into
// the buffer and the header is then built in front of it, so 64 bytes from the system are returned
// as 84.
int RecvIcmp(SOCKET s, const SocketState& st, char* buf, int len, int flags, sockaddr* from, int* fromLen) {
  if (len < kIpHeaderBytes + kIcmpHeaderBytes) return Failed(WSAEMSGSIZE);
  sockaddr_in src{};
  int srcLen = sizeof src;
  long n = bsd::RecvFrom(Fd(s), buf + kIpHeaderBytes, len - kIpHeaderBytes, flags, &src, &srcLen);
  if (n < 0) return Result(n);
  // The identifier of an echo message lies at bytes 4 and 5 of the ICMP header; sendto saved the
  // caller's own there.
  BYTE* icmp = reinterpret_cast<BYTE*>(buf) + kIpHeaderBytes;
  // The system numbers echoes by itself; the caller matches replies by its own.
  if (n >= kIcmpHeaderBytes) std::memcpy(icmp + 4, st.icmpId, 2);
  PutIpHeader(reinterpret_cast<BYTE*>(buf), static_cast<int>(n) + kIpHeaderBytes, src);
  if (from && fromLen) {
    int copy = *fromLen < static_cast<int>(sizeof src) ? *fromLen : static_cast<int>(sizeof src);
    std::memcpy(from, &src, copy);
    *fromLen = copy;
  }
  return static_cast<int>(n) + kIpHeaderBytes;
}

}  // namespace

namespace layer {
void SetWinsockStartup(int error, WORD grantedVersion) {
  g_startupError = error;
  g_grantedVersion = grantedVersion;
}
}  // namespace layer

// ---- descriptor sets

void WsaFdSetAdd(SOCKET s, fd_set* set) {
  // A socket already in the set is not added twice, and one that finds the set full is dropped
  // silently.
  for (UINT i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return;
  if (set->fd_count < FD_SETSIZE) set->fd_array[set->fd_count++] = s;
}

void WsaFdSetRemove(SOCKET s, fd_set* set) {
  // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it is read.
  UINT kept = 0;
  for (UINT i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] != s) set->fd_array[kept++] = set->fd_array[i];
  set->fd_count = kept;
}

int WsaFdSetHas(SOCKET s, fd_set* set) {
  for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

// ---- start-up and errors

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (data == nullptr) return WSAEFAULT;
  // An error set through SetWinsockStartup makes start-up fail before the version is looked at.
  if (int error = g_startupError.load()) return error;
  if (LOBYTE(versionRequested) < 1) return WSAVERNOTSUPPORTED;
  WORD granted = g_grantedVersion.load();
  if (granted == 0) {
    // The low byte is the major version. A request for 1.1 is granted as it is, while 2.3 or 3.0
    // comes down to 2.2.
    bool above =
        LOBYTE(versionRequested) > 2 || (LOBYTE(versionRequested) == 2 && HIBYTE(versionRequested) > 2);
    granted = above ? kHighestVersion : versionRequested;
  }
  std::memset(data, 0, sizeof *data);
  data->wVersion = granted;
  data->wHighVersion = kHighestVersion;
  data->iMaxSockets = 32767;
  data->iMaxUdpDg = 65467;
  std::strcpy(data->szDescription, "WinSock 2.0");
  std::strcpy(data->szSystemStatus, "Running");
  // Counted after the last check that can refuse, so a failed start-up needs no WSACleanup.
  ++g_startups;
  WSASetLastError(0);
  return 0;
}

int WSACleanup() {
  int n = g_startups.load();
  // A failed exchange reloads n, so the loop tries again with the current count and threads
  // cleaning up together can't take it below zero.
  while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0 ? 0 : Failed(WSANOTINITIALISED);
}

int WSAGetLastError() {
  // Socket errors share the thread's last error with the rest of the API, so another call that
  // sets it in between replaces them.
  return static_cast<int>(GetLastError());
}

void WSASetLastError(int error) {
  SetLastError(static_cast<DWORD>(error));
}

// ---- sockets

SOCKET socket(int af, int type, int protocol) {
  if (g_startups.load() == 0) return Failed(WSANOTINITIALISED), INVALID_SOCKET;
  int fd = bsd::Socket(af, type, protocol);
  if (fd < 0) return Failed(-fd), INVALID_SOCKET;
  SocketState state;
  state.icmp = type == SOCK_RAW && protocol == IPPROTO_ICMP;
  return Register(fd, state);
}

int closesocket(SOCKET s) {
  // The handle goes out of the table before the descriptor is closed. The other way round, another
  // thread could be given the same number while the old handle still led to it.
  if (!Sockets().Remove(s)) return Failed(WSAENOTSOCK);
  return Result(bsd::Close(Fd(s)));
}

int bind(SOCKET s, const sockaddr* name, int nameLen) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (name == nullptr || nameLen < static_cast<int>(sizeof(sockaddr_in))) return Failed(WSAEFAULT);
  return Result(bsd::Bind(Fd(s), name, nameLen));
}

int listen(SOCKET s, int backlog) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  return Result(bsd::Listen(Fd(s), backlog));
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrLen) {
  SocketState parent;
  if (!Known(s, &parent)) return Failed(WSAENOTSOCK), INVALID_SOCKET;
  if (addr && (addrLen == nullptr || *addrLen < static_cast<int>(sizeof(sockaddr_in))))
    return Failed(WSAEFAULT), INVALID_SOCKET;
  int fd = bsd::Accept(Fd(s), addr, addr ? addrLen : nullptr);
  if (fd < 0) return Failed(-fd), INVALID_SOCKET;
  // The system's accept doesn't pass on the listener's non-blocking mode, but Winsock does.
  if (parent.nonBlocking) bsd::SetNonBlocking(fd, true);
  SocketState child;
  child.sendBuf = parent.sendBuf;
  child.recvBuf = parent.recvBuf;
  child.nonBlocking = parent.nonBlocking;
  return Register(fd, child);
}

int connect(SOCKET s, const sockaddr* name, int nameLen) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (name == nullptr || nameLen < static_cast<int>(sizeof(sockaddr_in))) return Failed(WSAEFAULT);
  int r = bsd::Connect(Fd(s), name, nameLen);
  // From now on select reads writability as the end of the connect, until it has seen the outcome
  // once.
  if (r == -WSAEWOULDBLOCK) Sockets().SetConnecting(s, true);
  return Result(r);
}

int send(SOCKET s, const char* buf, int len, int flags) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  // A null buffer is accepted with a length of zero, so an empty datagram can be sent.
  if (len < 0 || (buf == nullptr && len > 0)) return Failed(WSAEFAULT);
  return Result(bsd::Send(Fd(s), buf, static_cast<size_t>(len), flags));
}

int recv(SOCKET s, char* buf, int len, int flags) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (len < 0 || (buf == nullptr && len > 0)) return Failed(WSAEFAULT);
  return Result(bsd::Recv(Fd(s), buf, static_cast<size_t>(len), flags));
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int toLen) {
  SocketState st;
  if (!Known(s, &st)) return Failed(WSAENOTSOCK);
  if (len < 0 || (buf == nullptr && len > 0)) return Failed(WSAEFAULT);
  if (to && toLen < static_cast<int>(sizeof(sockaddr_in))) return Failed(WSAEFAULT);
  // Saved before the send, so a reply read at once on another thread already finds the identifier.
  // Messages shorter than the 8-byte header have none to save.
  if (st.icmp && len >= kIcmpHeaderBytes)
    Change(s, [&](SocketState& c) { std::memcpy(c.icmpId, buf + 4, 2); });
  return Result(bsd::SendTo(Fd(s), buf, static_cast<size_t>(len), flags, to, to ? toLen : 0));
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromLen) {
  SocketState st;
  if (!Known(s, &st)) return Failed(WSAENOTSOCK);
  if (len < 0 || (buf == nullptr && len > 0)) return Failed(WSAEFAULT);
  if (from && (fromLen == nullptr || *fromLen < static_cast<int>(sizeof(sockaddr_in))))
    return Failed(WSAEFAULT);
  // st is a copy taken at the start, so an identifier saved by a sendto during the wait isn't used
  // for this read.
  if (st.icmp) return RecvIcmp(s, st, buf, len, flags, from, fromLen);
  return Result(bsd::RecvFrom(Fd(s), buf, static_cast<size_t>(len), flags, from, from ? fromLen : nullptr));
}

int shutdown(SOCKET s, int how) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (how < SD_RECEIVE || how > SD_BOTH) return Failed(WSAEINVAL);
  return Result(bsd::Shutdown(Fd(s), how));
}

int setsockopt(SOCKET s, int level, int optName, const char* optVal, int optLen) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (optVal == nullptr || optLen < 1) return Failed(WSAEFAULT);
  // Looks at the first byte alone, so a one-byte option value works as well as an INT.
  if (level == IPPROTO_TCP && optName == TCP_NODELAY) return Result(bsd::SetNoDelay(Fd(s), optVal[0] != 0));
  bool sizeOption = level == SOL_SOCKET && (optName == SO_SNDBUF || optName == SO_RCVBUF);
  if (!sizeOption) return Failed(WSAENOPROTOOPT);
  if (optLen < static_cast<int>(sizeof(INT))) return Failed(WSAEFAULT);
  INT size;
  std::memcpy(&size, optVal, sizeof size);
  bool sendBuffer = optName == SO_SNDBUF;
  int r = bsd::SetBufferSize(Fd(s), sendBuffer, size);
  if (r < 0) return Result(r);
  // Kept once the system has accepted it, so getsockopt returns the number that was set: 8192
  // reads back as 8192 even where the system doubles it.
  Change(s, [&](SocketState& st) { (sendBuffer ? st.sendBuf : st.recvBuf) = size; });
  return 0;
}

int getsockopt(SOCKET s, int level, int optName, char* optVal, int* optLen) {
  SocketState st;
  if (!Known(s, &st)) return Failed(WSAENOTSOCK);
  if (optVal == nullptr || optLen == nullptr || *optLen < 1) return Failed(WSAEFAULT);
  INT value;
  if (level == IPPROTO_TCP && optName == TCP_NODELAY) {
    int r = bsd::GetNoDelay(Fd(s));
    if (r < 0) return Result(r);
    value = r;
  } else if (level == SOL_SOCKET && (optName == SO_SNDBUF || optName == SO_RCVBUF)) {
    if (*optLen < static_cast<int>(sizeof(INT))) return Failed(WSAEFAULT);
    value = optName == SO_SNDBUF ? st.sendBuf : st.recvBuf;
  } else {
    return Failed(WSAENOPROTOOPT);
  }
  // Only the TCP_NODELAY answer can be cut here, since the buffer sizes have already required a
  // whole INT. With room for one byte, the value's first byte is copied and *optLen becomes 1.
  int n = *optLen < static_cast<int>(sizeof value) ? *optLen : static_cast<int>(sizeof value);
  std::memcpy(optVal, &value, n);
  *optLen = n;
  return 0;
}

int ioctlsocket(SOCKET s, LONG cmd, ULONG* argp) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (cmd != FIONBIO) return Failed(WSAEINVAL);
  if (argp == nullptr) return Failed(WSAEFAULT);
  bool on = *argp != 0;
  int r = bsd::SetNonBlocking(Fd(s), on);
  if (r < 0) return Result(r);
  // Recorded after the system has agreed, for accept to hand on to the sockets it creates.
  Change(s, [&](SocketState& st) { st.nonBlocking = on; });
  return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLen) {
  if (!Known(s)) return Failed(WSAENOTSOCK);
  if (name == nullptr || nameLen == nullptr || *nameLen < static_cast<int>(sizeof(sockaddr_in)))
    return Failed(WSAEFAULT);
  return Result(bsd::GetSockName(Fd(s), name, nameLen));
}

// ---- select

namespace {

struct Watched {
  SOCKET s;
  bool inRead, inWrite, inExcept;
  bool connecting;
  bool ready[3];  // read, write, exception
};

// The sockets of one select call, each once, and where each set's entries lie among them.
struct WatchList {
  // Large enough for three full sets that have no socket in common.
  Watched watched[FD_SETSIZE * 3];
  int count = 0;
  int at[3][FD_SETSIZE];  // per set and entry: its index in watched
};

// Decides what a socket showed, Winsock's way: a connect under way is never
// readable; it becomes writable once through, or an exception once failed.
bool Classify(Watched& w, const bsd::PollEntry& e) {
  if (w.connecting) {
    // Nothing is known yet, so the mark stays for a later select.
    if (!e.writable && !e.failed) return false;
    // Writable alone doesn't prove success, as a refused connect shows it too; the pending error
    // decides. When failed is already set, the error isn't read and so remains pending.
    bool failedConnect = e.failed || bsd::TakePendingError(e.fd) != 0;
    // Cleared whichever sets the socket is in, so later calls judge it as an ordinary socket.
    Sockets().SetConnecting(w.s, false);
    w.ready[1] = w.inWrite && !failedConnect;
    w.ready[2] = w.inExcept && failedConnect;
  } else {
    w.ready[0] = w.inRead && e.readable;
    w.ready[1] = w.inWrite && e.writable;
    w.ready[2] = w.inExcept && e.urgent;
  }
  return w.ready[0] || w.ready[1] || w.ready[2];
}

// Reduces a set to its ready sockets. It finds results by position, so the set must still be as
// Watch saw it.
void KeepReady(fd_set* set, const WatchList& list, int which) {
  if (set == nullptr) return;
  UINT kept = 0;
  for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE; ++i)
    if (list.watched[list.at[which][i]].ready[which]) set->fd_array[kept++] = set->fd_array[i];
  set->fd_count = kept;
}

// Adds a set's sockets; false for a handle that is no open socket.
bool Watch(WatchList& list, const fd_set* set, int which) {
  if (set == nullptr) return true;
  for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE; ++i) {
    const SOCKET s = set->fd_array[i];
    int j = 0;
    while (j < list.count && list.watched[j].s != s) ++j;
    // A socket new to the list gets one entry, and later sets just add their flag to it: the same
    // socket in the read and write sets gives a single descriptor to poll.
    if (j == list.count) {
      bool connecting;
      if (!Sockets().Known(s, &connecting)) return false;
      list.watched[list.count++] = Watched{s, false, false, false, connecting, {}};
    }
    Watched& w = list.watched[j];
    (which == 0 ? w.inRead : which == 1 ? w.inWrite : w.inExcept) = true;
    list.at[which][i] = j;
  }
  return true;
}

// Null means waiting without end, given as -1, so a negative time is raised to 0 to keep it from
// meaning the same.
int TimeoutMs(const timeval* t) {
  if (t == nullptr) return -1;
  // Rounds up, so a short wait doesn't become a zero-time poll: 1 microsecond gives 1 ms and 1500
  // give 2 ms.
  long long ms = static_cast<long long>(t->tv_sec) * 1000 + (t->tv_usec + 999) / 1000;
  return ms < 0 ? 0 : ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

// The first parameter is ignored, as in Winsock, because the sets carry their own counts.
int select(int, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds, const timeval* timeout) {
  WatchList list;
  fd_set* sets[3] = {readFds, writeFds, exceptFds};
  for (int which = 0; which < 3; ++which)
    if (!Watch(list, sets[which], which)) return Failed(WSAENOTSOCK);
  // With nothing to watch the call fails at once; it can't be used as a sleep.
  if (list.count == 0) return Failed(WSAEINVAL);
  bsd::PollEntry entries[FD_SETSIZE * 3];
  for (int i = 0; i < list.count; ++i) {
    const Watched& w = list.watched[i];
    // A connecting socket is polled for writing even if it is just in the exception set, because
    // that is how the end of the connect shows.
    entries[i] = bsd::PollEntry{
        Fd(w.s), w.inRead && !w.connecting, w.inWrite || w.connecting, false, false, false, false};
  }
  int r = bsd::Poll(entries, list.count, TimeoutMs(timeout));
  // The caller's sets are still untouched here, so a failed call leaves them as they were.
  if (r < 0) return Result(r);
  int ready = 0;
  for (int i = 0; i < list.count; ++i) {
    Watched& w = list.watched[i];
    // Counts a socket once per set it is ready in: one that is both readable and writable adds 2.
    if (Classify(w, entries[i])) ready += w.ready[0] + w.ready[1] + w.ready[2];
  }
  // After a timeout nothing is marked ready, so this empties the sets and the call returns 0.
  for (int which = 0; which < 3; ++which) KeepReady(sets[which], list, which);
  return ready;
}
