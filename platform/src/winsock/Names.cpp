/*
 * Answers host and service look-ups and converts addresses and byte order. Host data comes from
 * the system through the bsd calls, while services come from a fixed table searched from the top.
 * Results returned as pointers lie in thread_local storage, so the caller must not free them, and
 * a later call on the same thread overwrites them. The two host look-ups have a buffer each,
 * whereas both service look-ups share the one in FillService. A look-up that fails sets the last
 * error and gives null.
 */
#include <win32.h>
#include <winsock2.h>

#include <cstdio>
#include <cstring>

#include "Bsd.h"

namespace {

// The services database: a fixed table of well-known services, so that a
// port counts as registered alike on every machine.
struct Service {
  const char* name;
  // In host order; FillService swaps it for the caller.
  USHORT port;
  const char* proto;
};
constexpr Service kServices[] = {
    {"echo", 7, "tcp"},         {"echo", 7, "udp"},          {"discard", 9, "tcp"},
    {"discard", 9, "udp"},      {"daytime", 13, "tcp"},      {"daytime", 13, "udp"},
    {"ftp-data", 20, "tcp"},    {"ftp", 21, "tcp"},          {"ssh", 22, "tcp"},
    {"telnet", 23, "tcp"},      {"smtp", 25, "tcp"},         {"time", 37, "tcp"},
    {"time", 37, "udp"},        {"domain", 53, "tcp"},       {"domain", 53, "udp"},
    {"bootps", 67, "udp"},      {"bootpc", 68, "udp"},       {"tftp", 69, "udp"},
    {"http", 80, "tcp"},        {"kerberos", 88, "tcp"},     {"kerberos", 88, "udp"},
    {"pop3", 110, "tcp"},       {"sunrpc", 111, "tcp"},      {"sunrpc", 111, "udp"},
    {"nntp", 119, "tcp"},       {"ntp", 123, "udp"},         {"epmap", 135, "tcp"},
    {"netbios-ns", 137, "udp"}, {"netbios-dgm", 138, "udp"}, {"netbios-ssn", 139, "tcp"},
    {"imap", 143, "tcp"},       {"snmp", 161, "udp"},        {"snmptrap", 162, "udp"},
    {"ldap", 389, "tcp"},       {"https", 443, "tcp"},       {"microsoft-ds", 445, "tcp"},
    {"isakmp", 500, "udp"},     {"syslog", 514, "udp"},      {"printer", 515, "tcp"},
    {"submission", 587, "tcp"}, {"ldaps", 636, "tcp"},       {"imaps", 993, "tcp"},
    {"pop3s", 995, "tcp"},
};

constexpr int kMaxAddrs = 16;

// The entry points into the struct's own arrays, so a filled one must stay where it is: a copy
// would still point at the original.
struct HostStorage {
  char name[256];
  char* aliases[1];
  ULONG addrs[kMaxAddrs];
  // One place more than there are addresses, for the null that ends the list.
  char* addrList[kMaxAddrs + 1];
  hostent entry;
};

struct ServiceStorage {
  char name[32];
  char proto[8];
  char* aliases[1];
  servent entry;
};

// Links the caller's storage into a hostent. The count must not exceed kMaxAddrs, and the
// addresses stay in network order; a name of 256 characters or more is cut.
hostent* FillHost(HostStorage& h, const char* name, const ULONG* addrs, int count) {
  std::snprintf(h.name, sizeof h.name, "%s", name);
  h.aliases[0] = nullptr;
  for (int i = 0; i < count; ++i) {
    h.addrs[i] = addrs[i];
    h.addrList[i] = reinterpret_cast<char*>(&h.addrs[i]);
  }
  h.addrList[count] = nullptr;
  h.entry = hostent{h.name, h.aliases, AF_INET, 4, h.addrList};
  return &h.entry;
}

servent* FillService(const Service& s) {
  thread_local ServiceStorage storage;
  std::snprintf(storage.name, sizeof storage.name, "%s", s.name);
  std::snprintf(storage.proto, sizeof storage.proto, "%s", s.proto);
  storage.aliases[0] = nullptr;
  storage.entry = servent{storage.name, storage.aliases, static_cast<SHORT>(htons(s.port)), storage.proto};
  return &storage.entry;
}

// A null protocol matches any row, so the first one wins: "echo" without a protocol gives the tcp
// entry.
bool ProtoMatches(const Service& s, const char* proto) {
  return proto == nullptr || std::strcmp(s.proto, proto) == 0;
}

}  // namespace

int gethostname(char* name, int nameLen) {
  if (name == nullptr || nameLen <= 0) return WSASetLastError(WSAEFAULT), SOCKET_ERROR;
  int r = bsd::GetHostName(name, static_cast<size_t>(nameLen));
  // A name that fills the buffer without a terminator counts as a failure too, so success always
  // means a terminated string.
  if (r < 0 || std::memchr(name, 0, static_cast<size_t>(nameLen)) == nullptr)
    return WSASetLastError(WSAEFAULT), SOCKET_ERROR;
  return 0;
}

hostent* gethostbyname(const char* name) {
  thread_local HostStorage storage;
  if (name == nullptr) return WSASetLastError(WSAEFAULT), nullptr;
  uint32_t found[kMaxAddrs];
  int n = bsd::LookUpHost(name, found, kMaxAddrs);
  if (n <= 0) return WSASetLastError(WSAHOST_NOT_FOUND), nullptr;
  ULONG addrs[kMaxAddrs];
  for (int i = 0; i < n; ++i) addrs[i] = found[i];
  return FillHost(storage, name, addrs, n);
}

hostent* gethostbyaddr(const char* addr, int len, int type) {
  thread_local HostStorage storage;
  if (addr == nullptr || len != 4 || type != AF_INET) return WSASetLastError(WSAEFAULT), nullptr;
  ULONG a;
  // Copied by bytes because the caller's pointer need not be aligned for a ULONG.
  std::memcpy(&a, addr, 4);
  char name[256];
  if (!bsd::HostsFileName(a, name, sizeof name)) return WSASetLastError(WSAHOST_NOT_FOUND), nullptr;
  return FillHost(storage, name, &a, 1);
}

servent* getservbyport(int port, const char* proto) {
  // The port arrives in network order in the low 16 bits: port 80 comes as 0x5000 (20480) and is
  // swapped to 80 for the table.
  USHORT wanted = ntohs(static_cast<USHORT>(port));
  for (const Service& s : kServices)
    if (s.port == wanted && ProtoMatches(s, proto)) return FillService(s);
  WSASetLastError(WSANO_DATA);
  return nullptr;
}

servent* getservbyname(const char* name, const char* proto) {
  if (name == nullptr) return WSASetLastError(WSAEFAULT), nullptr;
  for (const Service& s : kServices)
    if (std::strcmp(s.name, name) == 0 && ProtoMatches(s, proto)) return FillService(s);
  WSASetLastError(WSANO_DATA);
  return nullptr;
}

ULONG inet_addr(const char* cp) {
  return cp == nullptr ? INADDR_NONE : bsd::ParseDotted(cp);
}

char* inet_ntoa(in_addr in) {
  thread_local char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2,
                in.S_un.S_un_b.s_b3, in.S_un.S_un_b.s_b4);
  return text;
}

USHORT htons(USHORT v) {
  // The shifts work on a promoted int, and the cast cuts off what went above 16 bits: 0x1234 gives
  // 0x123400 | 0x12, cut to 0x3412. Swapping twice restores the value, so ntohs can use it as
  // well.
  return static_cast<USHORT>((v << 8) | (v >> 8));
}
USHORT ntohs(USHORT v) {
  return htons(v);
}
ULONG htonl(ULONG v) {
  return __builtin_bswap32(v);
}
ULONG ntohl(ULONG v) {
  return htonl(v);
}
