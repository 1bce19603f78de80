// The system's BSD sockets as the Winsock component needs them. This header
// keeps the C library's socket declarations out of the Winsock translation
// units: arguments are plain integers and raw 16-byte IPv4 socket addresses
// (laid out alike on both sides), and every call returns its result (zero or
// more) or minus a WSAE* code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bsd {

// A new socket (never one of the standard descriptors), close on exec. A raw
// ICMP socket asked for becomes the system's ICMP datagram socket.
int Socket(int af, int type, int protocol);
int Close(int fd);
int Bind(int fd, const void* addr, int addrLen);
int Listen(int fd, int backlog);
// The accepted socket, close on exec; addr and addrLen may be null.
int Accept(int fd, void* addr, int* addrLen);
// A non-blocking connect under way gives minus WSAEWOULDBLOCK.
int Connect(int fd, const void* addr, int addrLen);
// Never raises SIGPIPE; a send to a closed peer gives minus WSAECONNRESET.
long Send(int fd, const void* buf, size_t len, int flags);
long Recv(int fd, void* buf, size_t len, int flags);
long SendTo(int fd, const void* buf, size_t len, int flags, const void* to, int toLen);
long RecvFrom(int fd, void* buf, size_t len, int flags, void* from, int* fromLen);
int Shutdown(int fd, int how);
int GetSockName(int fd, void* addr, int* addrLen);

int SetNonBlocking(int fd, bool on);
// Sets the system's send (or receive) buffer size.
int SetBufferSize(int fd, bool sendBuffer, int size);
int SetNoDelay(int fd, bool on);
// 1 when TCP_NODELAY is on, 0 when off.
int GetNoDelay(int fd);
// The socket's pending error as a WSAE* code (0 for none); reading clears it.
int TakePendingError(int fd);

// One socket to wait for and what it showed.
struct PollEntry {
  int fd;
  bool wantRead;
  bool wantWrite;
  bool readable;  // data, a connection to accept, or the end of the stream
  bool writable;
  bool failed;  // an error or hang-up is pending
  bool urgent;  // out-of-band data
};
// Waits up to timeoutMs (negative: without end); the count of entries that
// showed anything. A zero-time wait for a set asked for before may be served
// by a kept epoll set.
int Poll(PollEntry* entries, int count, int timeoutMs);
// The system's poll bits an entry waits for, and its results from the bits
// that came back (epoll's bits are alike).
short PollEvents(const PollEntry& entry);
void SetPollResults(PollEntry& entry, unsigned revents);

int GetHostName(char* name, size_t size);
// Forward look-up: up to max IPv4 addresses in network order, the count found.
int LookUpHost(const char* name, uint32_t* addrs, int max);
// The first name /etc/hosts gives an IPv4 address (network order), if any.
bool HostsFileName(uint32_t addr, char* name, size_t size);
// inet_addr of the C library: network order, all ones for bad text.
uint32_t ParseDotted(const char* text);

}  // namespace bsd
