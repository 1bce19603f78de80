// One TCP connection of a base network: the own end or an accepted peer.
#pragma once

#include <win32.h>
#include <winsock2.h>

namespace qvk {

class CNNetMember {
 public:
  // Kinds of connection.
  static constexpr DWORD KIND_ACCEPTED = 5;
  static constexpr DWORD KIND_OWN_CLIENT = 9;
  static constexpr DWORD KIND_OWN_SERVER = 10;

  CNNetMember(DWORD dwKind, SOCKET sock, const sockaddr_in& addr)
      : m_dwKind(dwKind), m_Sock(sock), m_Addr(addr) {}

  SOCKET GetSocket() const { return m_Sock; }
  const sockaddr_in& GetAddr() const { return m_Addr; }
  DWORD GetKind() const { return m_dwKind; }

  DWORD m_dwKind;
  SOCKET m_Sock;       // all ones once closed
  sockaddr_in m_Addr;  // the peer's address (the local one for the own end)
};

}  // namespace qvk
