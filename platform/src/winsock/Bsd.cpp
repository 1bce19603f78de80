/*
 * Wraps the system's socket calls so that a failure comes back as a negated Winsock error number
 * instead of -1 and errno. Most calls pass their result through Checked, which leaves successes
 * alone and turns a negative result into the translated errno. Socket and Accept also move new
 * descriptors above the standard three. Poll hands calls without a wait to the kept polls first,
 * and Close makes those forget a descriptor before its number is released.
 */
#include "Bsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "KeptPolls.h"

namespace bsd {
namespace {

// Winsock's numbers for the errors the system reports.
int WsaFromErrno(int err) {
  switch (err) {
    // A non-blocking connect that has just started reports EINPROGRESS, for which Winsock uses the
    // same number as for an operation that would block.
    case EAGAIN:
    case EINPROGRESS:
      return 10035;  // WSAEWOULDBLOCK
    case EALREADY:
      return 10037;
    case ENOTSOCK:
    case EBADF:
      return 10038;  // WSAENOTSOCK
    case EDESTADDRREQ:
      return 10039;
    case EMSGSIZE:
      return 10040;
    case EPROTOTYPE:
      return 10041;
    case ENOPROTOOPT:
      return 10042;
    case EPROTONOSUPPORT:
      return 10043;
    case ESOCKTNOSUPPORT:
      return 10044;
    case EOPNOTSUPP:
      return 10045;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    // EPIPE is what a send on a broken connection reports once MSG_NOSIGNAL holds back the signal.
    case ECONNRESET:
    case EPIPE:
      return 10054;  // WSAECONNRESET
    case ENOBUFS:
    case ENOMEM:
      return 10055;
    case EISCONN:
      return 10056;
    case ENOTCONN:
      return 10057;
    case ESHUTDOWN:
      return 10058;
    case ETIMEDOUT:
      return 10060;
    case ECONNREFUSED:
      return 10061;
    case EHOSTUNREACH:
      return 10065;
    case EACCES:
    case EPERM:
      return 10013;
    case EFAULT:
      return 10014;
    case EMFILE:
    case ENFILE:
      return 10024;
    case EINTR:
      return 10004;
    default:
      return 10022;  // WSAEINVAL
  }
}

// Has to run before another call can overwrite errno. ECONNREFUSED, for example, becomes -10061.
int Fail() {
  return -WsaFromErrno(errno);
}

template <typename T>
T Checked(T result) {
  return result < 0 ? static_cast<T>(Fail()) : result;
}

// Keeps descriptors 0 to 2 free, so that 0 is never a socket handle.
int AboveStandard(int fd) {
  // A failed descriptor passes through with errno untouched, so the caller can still translate it.
  if (fd < 0 || fd > 2) return fd;
  // Takes the lowest free number from 3 up. The old descriptor is closed either way, and errno is
  // saved around that close so that a failed duplication reports its own error.
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int err = errno;
  close(fd);
  errno = err;
  return moved;
}

const sockaddr* AsAddr(const void* p) {
  return static_cast<const sockaddr*>(p);
}

}  // namespace

int Socket(int af, int type, int protocol) {
  // Linux can offer ICMP over datagram sockets to processes without the privilege that raw sockets
  // need.
  if (type == SOCK_RAW && protocol == IPPROTO_ICMP) type = SOCK_DGRAM;
  int fd = socket(af, type | SOCK_CLOEXEC, protocol);
  return fd < 0 ? Fail() : Checked(AboveStandard(fd));
}

int Close(int fd) {
  // Must come before the close: once closed, the number can be given to a new descriptor at once,
  // and a kept entry would then refer to the wrong one.
  Kept().Forget(fd);
  return Checked(close(fd));
}

int Bind(int fd, const void* addr, int addrLen) {
  return Checked(bind(fd, AsAddr(addr), static_cast<socklen_t>(addrLen)));
}

int Listen(int fd, int backlog) {
  return Checked(listen(fd, backlog));
}

int Accept(int fd, void* addr, int* addrLen) {
  // The length goes in as the buffer's size and comes out as the address's. On failure the
  // caller's value is left as it was.
  socklen_t len = addrLen ? static_cast<socklen_t>(*addrLen) : 0;
  int s = accept4(fd, static_cast<sockaddr*>(addr), addr ? &len : nullptr, SOCK_CLOEXEC);
  if (s < 0) return Fail();
  if (addrLen) *addrLen = static_cast<int>(len);
  return Checked(AboveStandard(s));
}

int Connect(int fd, const void* addr, int addrLen) {
  return Checked(connect(fd, AsAddr(addr), static_cast<socklen_t>(addrLen)));
}

long Send(int fd, const void* buf, size_t len, int flags) {
  // Without MSG_NOSIGNAL, sending on a connection the peer has closed could end the process with
  // SIGPIPE. With it the caller gets -10054.
  return Checked(static_cast<long>(send(fd, buf, len, flags | MSG_NOSIGNAL)));
}

long Recv(int fd, void* buf, size_t len, int flags) {
  return Checked(static_cast<long>(recv(fd, buf, len, flags)));
}

long SendTo(int fd, const void* buf, size_t len, int flags, const void* to, int toLen) {
  return Checked(static_cast<long>(
      sendto(fd, buf, len, flags | MSG_NOSIGNAL, AsAddr(to), static_cast<socklen_t>(toLen))));
}

long RecvFrom(int fd, void* buf, size_t len, int flags, void* from, int* fromLen) {
  socklen_t sl = fromLen ? static_cast<socklen_t>(*fromLen) : 0;
  long n = recvfrom(fd, buf, len, flags, static_cast<sockaddr*>(from), from ? &sl : nullptr);
  if (n < 0) return Fail();
  if (fromLen) *fromLen = static_cast<int>(sl);
  return n;
}

int Shutdown(int fd, int how) {
  return Checked(shutdown(fd, how));
}

int GetSockName(int fd, void* addr, int* addrLen) {
  // The length is read unconditionally, so it must not be null.
  socklen_t len = static_cast<socklen_t>(*addrLen);
  if (getsockname(fd, static_cast<sockaddr*>(addr), &len) < 0) return Fail();
  *addrLen = static_cast<int>(len);
  return 0;
}

int SetNonBlocking(int fd, bool on) {
  int fl = fcntl(fd, F_GETFL);
  if (fl < 0) return Fail();
  fl = on ? (fl | O_NONBLOCK) : (fl & ~O_NONBLOCK);
  return Checked(fcntl(fd, F_SETFL, fl));
}

int SetBufferSize(int fd, bool sendBuffer, int size) {
  return Checked(setsockopt(fd, SOL_SOCKET, sendBuffer ? SO_SNDBUF : SO_RCVBUF, &size, sizeof size));
}

int SetNoDelay(int fd, bool on) {
  int v = on ? 1 : 0;
  return Checked(setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v));
}

int GetNoDelay(int fd) {
  int v = 0;
  socklen_t len = sizeof v;
  if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &v, &len) < 0) return Fail();
  // Reduced to 0 or 1, since negative results stand for errors.
  return v ? 1 : 0;
}

// Reading SO_ERROR also clears it. A pending error comes back positive and a failed query
// negative: 10061 means a connection was refused, -10038 that the descriptor is not a socket.
int TakePendingError(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) return Fail();
  return err ? WsaFromErrno(err) : 0;
}

// Equal bits let the same event masks and result decoding serve both poll and epoll.
static_assert(EPOLLIN == POLLIN && EPOLLOUT == POLLOUT && EPOLLPRI == POLLPRI && EPOLLERR == POLLERR &&
              EPOLLHUP == POLLHUP && EPOLLRDHUP == POLLRDHUP);

short PollEvents(const PollEntry& entry) {
  return static_cast<short>((entry.wantRead ? POLLIN | POLLRDHUP : 0) | (entry.wantWrite ? POLLOUT : 0) |
                            POLLPRI);
}

void SetPollResults(PollEntry& entry, unsigned revents) {
  // Hang-ups and errors count as readable too, so that a waiting reader goes on to receive and
  // learns of the end or the error.
  entry.readable = (revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) != 0;
  entry.writable = (revents & POLLOUT) != 0;
  entry.failed = (revents & (POLLERR | POLLHUP)) != 0;
  entry.urgent = (revents & POLLPRI) != 0;
}

int Poll(PollEntry* entries, int count, int timeoutMs) {
  int n;
  // Only a call that does not wait may be answered by the kept polls. If they decline, the
  // ordinary poll below does the work.
  if (timeoutMs == 0 && Kept().TryPoll(entries, count, &n)) return n;
  pollfd fds[KeptPolls::kMaxEntries];
  // The array has a fixed size, so the count must be checked before it is filled.
  if (count > KeptPolls::kMaxEntries) return -10022;
  for (int i = 0; i < count; ++i) fds[i] = pollfd{entries[i].fd, PollEvents(entries[i]), 0};
  do {
    n = poll(fds, static_cast<nfds_t>(count), timeoutMs);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Fail();
  // The cast through unsigned short avoids sign extension when the bits are widened.
  for (int i = 0; i < count; ++i) SetPollResults(entries[i], static_cast<unsigned short>(fds[i].revents));
  return n;
}

int GetHostName(char* name, size_t size) {
  return Checked(gethostname(name, size));
}

// Fills in up to max distinct IPv4 addresses in network byte order and returns their number. A
// lookup that yields none gives the same error as a failed one.
int LookUpHost(const char* name, uint32_t* addrs, int max) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0) return -11001;  // WSAHOST_NOT_FOUND
  int n = 0;
  for (addrinfo* p = list; p && n < max; p = p->ai_next) {
    uint32_t a = reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    for (int i = 0; i < n; ++i) seen = seen || addrs[i] == a;
    if (!seen) addrs[n++] = a;
  }
  freeaddrinfo(list);
  return n > 0 ? n : -11001;
}

// Compares the address in network byte order and takes only the first name on a line. IPv6 lines
// fail inet_pton and are passed over, as is a name that does not fit the buffer with its
// terminator.
bool HostsFileName(uint32_t addr, char* name, size_t size) {
  FILE* f = std::fopen("/etc/hosts", "r");
  if (!f) return false;
  char line[512];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f)) {
    if (char* hash = std::strchr(line, '#')) *hash = '\0';
    char addrText[64];
    char host[256];
    in_addr a{};
    if (std::sscanf(line, "%63s %255s", addrText, host) == 2 && inet_pton(AF_INET, addrText, &a) == 1 &&
        a.s_addr == addr && std::strlen(host) < size) {
      std::strcpy(name, host);
      found = true;
    }
  }
  std::fclose(f);
  return found;
}

// The result is in network byte order. Text that cannot be parsed gives INADDR_NONE, the same
// value as 255.255.255.255.
uint32_t ParseDotted(const char* text) {
  return inet_addr(text);
}

}  // namespace bsd
