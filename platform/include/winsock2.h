// Winsock component: Windows Sockets over the system's BSD sockets.
//
// The Winsock types and calls with Winsock results: handles are unsigned
// (INVALID_SOCKET is all ones, 0 is never a socket), failures return
// SOCKET_ERROR and leave a WSAE* code for WSAGetLastError (the same slot as
// GetLastError). Behaviour kept from Windows where Linux differs:
// - a non-blocking connect in progress reports WSAEWOULDBLOCK; a connect that
//   failed shows in select's exception set, not in the read set;
// - a send to a closed peer reports WSAECONNRESET and never raises SIGPIPE;
// - SO_SNDBUF and SO_RCVBUF read back as they were set (8192 before any set);
// - an accepted socket takes the listening socket's blocking mode and sizes;
// - fd_set is a count and an array of FD_SETSIZE handles; FD_SET ignores a
//   handle once the array is full; select keeps the ready handles in the
//   order they had;
// - service names come from a fixed table of well-known services and reverse
//   look-ups from /etc/hosts only, never from the network;
// - a raw ICMP socket is an unprivileged ICMP datagram socket of the system;
//   where the system refuses those, creation fails with WSAEACCES. Reads give
//   the reply behind a 20-byte IPv4 header, with the request's identifier.
//
// Never include the C library's socket headers together with this one.
#pragma once

#include <sys/select.h>  // the C library's fd_set, taken out of the way below
#include <sys/time.h>    // struct timeval, the same members as Winsock's

#include "win32/types.h"

typedef UINT_PTR SOCKET;
#define INVALID_SOCKET ((SOCKET)(~0))
#define SOCKET_ERROR (-1)

// Address families, socket kinds, protocols.
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define SOCK_RAW 3
#define IPPROTO_IP 0
#define IPPROTO_ICMP 1
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17

#define INADDR_ANY ((ULONG)0x00000000)
#define INADDR_LOOPBACK ((ULONG)0x7f000001)
#define INADDR_NONE ((ULONG)0xffffffff)

// Socket options.
#define SOL_SOCKET 0xffff
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define TCP_NODELAY 0x0001

// ioctlsocket commands.
#define FIONBIO ((LONG)0x8004667E)

// shutdown directions.
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// Error codes.
#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEDESTADDRREQ 10039
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAENOPROTOOPT 10042
#define WSAEPROTONOSUPPORT 10043
#define WSAESOCKTNOSUPPORT 10044
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAENETRESET 10052
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001
#define WSATRY_AGAIN 11002
#define WSANO_RECOVERY 11003
#define WSANO_DATA 11004

// An IPv4 address in network byte order.
struct in_addr {
  union {
    struct {
      UCHAR s_b1, s_b2, s_b3, s_b4;
    } S_un_b;
    struct {
      USHORT s_w1, s_w2;
    } S_un_w;
    ULONG S_addr;
  } S_un;
};
#define s_addr S_un.S_addr
typedef struct in_addr IN_ADDR;

struct sockaddr {
  USHORT sa_family;
  CHAR sa_data[14];
};
typedef struct sockaddr SOCKADDR;

struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;
  struct in_addr sin_addr;
  CHAR sin_zero[8];
};
typedef struct sockaddr_in SOCKADDR_IN;
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

// Host and service entries; the storage belongs to the calling thread and
// lasts until its next look-up of the same kind.
struct hostent {
  char* h_name;
  char** h_aliases;
  SHORT h_addrtype;
  SHORT h_length;
  char** h_addr_list;
};
#define h_addr h_addr_list[0]
typedef struct hostent HOSTENT;

struct servent {
  char* s_name;
  char** s_aliases;
  SHORT s_port;  // network byte order
  char* s_proto;
};
typedef struct servent SERVENT;

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
typedef struct WSAData {
  WORD wVersion;
  WORD wHighVersion;
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
} WSADATA, *LPWSADATA;

// The Winsock descriptor set replaces the C library's bitmask under the same
// name for everything that includes this header.
#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO
#define FD_SETSIZE 64
typedef struct WsaFdSet {
  UINT fd_count;
  SOCKET fd_array[FD_SETSIZE];
} WsaFdSet;
#define fd_set WsaFdSet

void WsaFdSetAdd(SOCKET s, fd_set* set);
void WsaFdSetRemove(SOCKET s, fd_set* set);
int WsaFdSetHas(SOCKET s, fd_set* set);
#define FD_ZERO(set) (((fd_set*)(set))->fd_count = 0)
#define FD_SET(s, set) WsaFdSetAdd((SOCKET)(s), (fd_set*)(set))
#define FD_CLR(s, set) WsaFdSetRemove((SOCKET)(s), (fd_set*)(set))
#define FD_ISSET(s, set) WsaFdSetHas((SOCKET)(s), (fd_set*)(set))

// Start-up and errors. WSAStartup grants the version asked for, up to 2.2.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

// Sockets.
SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const struct sockaddr* name, int nameLen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, struct sockaddr* addr, int* addrLen);
int connect(SOCKET s, const struct sockaddr* name, int nameLen);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
int sendto(SOCKET s, const char* buf, int len, int flags, const struct sockaddr* to, int toLen);
int recvfrom(SOCKET s, char* buf, int len, int flags, struct sockaddr* from, int* fromLen);
int shutdown(SOCKET s, int how);
int setsockopt(SOCKET s, int level, int optName, const char* optVal, int optLen);
int getsockopt(SOCKET s, int level, int optName, char* optVal, int* optLen);
int ioctlsocket(SOCKET s, LONG cmd, ULONG* argp);
int getsockname(SOCKET s, struct sockaddr* name, int* nameLen);

// Waits until a socket of the sets is ready or the time runs out (null waits
// without end); the first argument is ignored. Returns the count of ready
// sockets, 0 on time-out, SOCKET_ERROR on failure.
int select(int nfds, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds, const struct timeval* timeout);

// Names and addresses.
int gethostname(char* name, int nameLen);
struct hostent* gethostbyname(const char* name);
struct hostent* gethostbyaddr(const char* addr, int len, int type);
struct servent* getservbyport(int port, const char* proto);
struct servent* getservbyname(const char* name, const char* proto);
ULONG inet_addr(const char* cp);
char* inet_ntoa(struct in_addr in);

USHORT htons(USHORT v);
USHORT ntohs(USHORT v);
ULONG htonl(ULONG v);
ULONG ntohl(ULONG v);
