/*
 * Manages the TCP, UDP and ICMP sockets of one server or client together with the list of its
 * members. The own member stands for the local TCP socket, and a server adds one member per
 * accepted connection. A server can poll all its sockets at once with CheckReadiness, after which
 * Accept and RecvFromMember skip the quiet ones. A lost connection is closed inside the send or
 * receive call that notices it, which deletes the member.
 */
#include "Net_CBaseNetwork.h"

#include <algorithm>
#include <new>

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {

using SockEx = CNBaseSockEx;

constexpr int kDrainPiece = 512;
// A peer that keeps sending while its connection is being closed must not
// hold the frame: the drain reads at most this many pieces.
constexpr int kDrainPiecesMax = 128;

}  // namespace

// -1 marks a port that was never set; Create asserts that the TCP port is no longer -1.
CNBaseNetwork::CNBaseNetwork() {
  std::fill(std::begin(m_iPort), std::end(m_iPort), -1);
}

CNBaseNetwork::~CNBaseNetwork() {
  Shutdown(1);
}

void CNBaseNetwork::SetPort(int iType, int iPort) {
  NASSERT(!IsCreated());
  NASSERT((0 <= iType) && (iType < PORT_TYPE_MAX));
  NASSERT((0 <= iPort) && (iPort < 65535));
  if (iType >= 0 && iType < PORT_TYPE_MAX) m_iPort[iType] = iPort;
}

int CNBaseNetwork::GetPort(int iType) const {
  NASSERT((0 <= iType) && (iType < PORT_TYPE_MAX));
  return (iType >= 0 && iType < PORT_TYPE_MAX) ? m_iPort[iType] : -1;
}

// An unset port is passed as 0, and the value that Create leaves in iPort is returned. Failure
// throws the socket's own result code.
int CNBaseNetwork::CreateSocket(CNBaseSockEx& sock, DWORD dwSockType, const char* pszHost, int iPortType,
                                int iBackLog) {
  int iPort = m_iPort[iPortType] < 0 ? 0 : m_iPort[iPortType];
  int iRes = sock.Create(dwSockType, pszHost, &iPort, iBackLog);
  if (iRes != 1) throw iRes;
  return iPort;
}

// Failure is thrown as an int, either a socket result or -4 for lack of memory. Sockets opened
// before the throw stay open until Shutdown.
int CNBaseNetwork::Create(DWORD dwFlags, const char* pszHost) {
  NASSERT(m_iPort[PORT_TYPE_TCP] != -1);
  bool server = (dwFlags & TYPE_SERVER) != 0;
  DWORD nonBlock = (dwFlags & TYPE_NONBLOCK) ? SockEx::SOCKTYPE_NONBLOCK : 0;
  DWORD tcpType = server ? SockEx::SOCKTYPE_SERVER | SockEx::SOCKTYPE_TCP | SockEx::SOCKTYPE_LISTEN
                         : SockEx::SOCKTYPE_CLIENT | SockEx::SOCKTYPE_TCP;
  int iBackLog = (dwFlags & TYPE_BACKLOG32) ? 32 : 1;
  int ports[PORT_TYPE_MAX] = {CreateSocket(m_TcpSock, tcpType | nonBlock, pszHost, PORT_TYPE_TCP, iBackLog),
                              m_iPort[PORT_TYPE_UDP], m_iPort[PORT_TYPE_ICMP]};
  if (dwFlags & TYPE_UDP) {
    DWORD udpType =
        (server ? SockEx::SOCKTYPE_SERVER : SockEx::SOCKTYPE_CLIENT) | SockEx::SOCKTYPE_UDP | nonBlock;
    ports[PORT_TYPE_UDP] = CreateSocket(m_UdpSock, udpType, pszHost, PORT_TYPE_UDP, 0);
    NASSERT(ports[PORT_TYPE_UDP] != 0);
  }
  if (dwFlags & TYPE_ICMP) {
    DWORD icmpType = SockEx::SOCKTYPE_ICMPSOCK | SockEx::SOCKTYPE_ICMP | SockEx::SOCKTYPE_NONBLOCK;
    ports[PORT_TYPE_ICMP] = CreateSocket(m_IcmpSock, icmpType, pszHost, PORT_TYPE_ICMP, 0);
  }
  m_TcpSock.SetNagle(0);
  DWORD kind = server ? CNNetMember::KIND_OWN_SERVER : CNNetMember::KIND_OWN_CLIENT;
  m_MyMember = new (std::nothrow) CNNetMember(kind, m_TcpSock.m_Socket, m_TcpSock.m_LocalAddr);
  if (m_MyMember == nullptr) throw -4;
  m_Members.push_back(m_MyMember);
  // The ports are stored only after everything succeeded, so a failed Create leaves the configured
  // ones as they were.
  std::copy(std::begin(ports), std::end(ports), std::begin(m_iPort));
  m_tyType = dwFlags;
  return 1;
}

CNNetMember* CNBaseNetwork::Accept(CNNetMember** ppExisting) {
  NASSERT(m_tyType & TYPE_SERVER);
  // The quiet mark serves for one call; the next Accept asks the socket itself.
  if (m_bListenQuiet) {
    m_bListenQuiet = false;
    return nullptr;
  }
  SOCKET s;
  sockaddr_in addr;
  if (!m_TcpSock.Accept(&s, &addr)) return nullptr;
  if (CNNetMember* existing = FindMemberFromSock(s)) {
    if (ppExisting != nullptr) *ppExisting = existing;
    return nullptr;
  }
  CNNetMember* pMem = new (std::nothrow) CNNetMember(CNNetMember::KIND_ACCEPTED, s, addr);
  if (pMem == nullptr) {
    // Without a member nobody would own the accepted socket, so it is closed here.
    m_TcpSock.CloseClient(s);
    return nullptr;
  }
  m_Members.push_back(pMem);
  return pMem;
}

int CNBaseNetwork::SendToServer(const void* pData, int iSize, t_NSendRest* pRest) {
  if (m_MyMember == nullptr) {
    // Nothing was sent, so the rest is the whole input.
    if (pRest) *pRest = t_NSendRest{static_cast<const BYTE*>(pData), iSize};
    return 0;
  }
  int iRes = m_TcpSock.SendTo(SOCKET{0}, pData, iSize, pRest);
  // This deletes the own member, so later sends and receives end at the null test above.
  if (iRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) Shutdown(1);
  return iRes;
}

int CNBaseNetwork::RecvFromServer(void* pBuf, int iSize) {
  if (m_MyMember == nullptr) return 0;
  int iRes = m_TcpSock.RecvFrom(SOCKET{0}, pBuf, iSize);
  if (iRes == -1) Shutdown(1);
  return iRes;
}

// On BASESOCK_SEND_RES_ERR_SHUTDOWN the member has been deleted and pMem must not be used again;
// pFailedSock then tells the caller which socket it was.
int CNBaseNetwork::SendToMember(CNNetMember* pMem, const void* pData, int iSize, SOCKET* pFailedSock,
                                t_NSendRest* pRest) {
  if (pMem->m_Sock == m_TcpSock.m_Socket || pMem->m_Sock == INVALID_SOCKET) {
    if (pRest) *pRest = t_NSendRest{static_cast<const BYTE*>(pData), iSize};
    return 0;
  }
  int iRes = m_TcpSock.SendTo(pMem->m_Sock, pData, iSize, pRest);
  if (iRes == BASESOCK_SEND_RES_ERR_SHOUTDOWN) {
    if (pFailedSock) *pFailedSock = pMem->m_Sock;
    CloseMember(pMem);
  }
  return iRes;
}

// Returns 0 for the own member, for a quiet one and when no data is there. On -1 the member has
// been deleted, as in SendToMember.
int CNBaseNetwork::RecvFromMember(CNNetMember* pMem, void* pBuf, int iSize, SOCKET* pFailedSock) {
  if (pMem->m_Sock == m_TcpSock.m_Socket) return 0;
  NASSERT(pMem->m_Sock != INVALID_SOCKET);
  if (pMem->m_Sock == INVALID_SOCKET || TakeQuiet(pMem)) return 0;
  int iRes = m_TcpSock.RecvFrom(pMem->m_Sock, pBuf, iSize);
  if (iRes == -1) {
    if (pFailedSock) *pFailedSock = pMem->m_Sock;
    CloseMember(pMem);
  }
  return iRes;
}

int CNBaseNetwork::SendUDP(const sockaddr_in& to, const void* pData, int iSize) {
  NASSERT(m_tyType & TYPE_UDP);
  NASSERT(iSize < 450);
  return m_UdpSock.SendTo(to, pData, iSize);
}

int CNBaseNetwork::RecvUDP(sockaddr_in* pFrom, void* pBuf, int iSize) {
  NASSERT(m_tyType & TYPE_UDP);
  return m_UdpSock.RecvFrom(pFrom, pBuf, iSize);
}

int CNBaseNetwork::SendICMP(const sockaddr_in& to, const void* pData, int iSize) {
  NASSERT(m_tyType & TYPE_ICMP);
  NASSERT(iSize > 10);
  return m_IcmpSock.SendTo(to, pData, iSize);
}

int CNBaseNetwork::RecvICMP(sockaddr_in* pFrom, void* pBuf, int iSize) {
  NASSERT(m_tyType & TYPE_ICMP);
  return m_IcmpSock.RecvFrom(pFrom, pBuf, iSize);
}

// Asks once for all sockets which of them have something to read, and notes the ones that do not.
// This saves a receive call on each idle connection.
void CNBaseNetwork::CheckReadiness() {
  NASSERT(m_tyType & TYPE_SERVER);
  m_bChecked = true;
  m_bListenQuiet = false;
  m_QuietMembers.clear();
  fd_set ready;
  FD_ZERO(&ready);
  FD_SET(m_TcpSock.m_Socket, &ready);
  // Members beyond the set's room are not checked: their reads go to the socket.
  for (const CNNetMember* pMem : m_Members)
    if (pMem != m_MyMember && pMem->m_Sock != INVALID_SOCKET && ready.fd_count < FD_SETSIZE)
      FD_SET(pMem->m_Sock, &ready);
  const fd_set checked = ready;
  // A zero timeout makes select return at once instead of waiting.
  const timeval now{0, 0};
  // If select fails, no socket is marked quiet and each one is tried directly.
  if (select(0, &ready, nullptr, nullptr, &now) < 0) return;
  // select keeps the ready sockets in the order they were put in.
  UINT at = 0;
  m_bListenQuiet = !(at < ready.fd_count && ready.fd_array[at] == m_TcpSock.m_Socket);
  if (!m_bListenQuiet) ++at;
  // Walks both sets in step. With L, A, B, C checked and A, C ready, the listener L is quiet, A
  // matches, B is compared with C and noted as quiet, and then C matches.
  for (UINT i = 1; i < checked.fd_count; ++i) {
    if (at < ready.fd_count && ready.fd_array[at] == checked.fd_array[i])
      ++at;
    else
      m_QuietMembers.push_back(checked.fd_array[i]);
  }
}

// Uses a check that was already made for this pass, or makes one now. Either way the flag is
// cleared, so the next pass checks anew.
void CNBaseNetwork::CheckReadinessForPass() {
  if (!m_bChecked) CheckReadiness();
  m_bChecked = false;
}

// Removes the mark while reporting it, so a second read of the same member goes to the socket. The
// last element fills the gap, as order does not matter here.
bool CNBaseNetwork::TakeQuiet(const CNNetMember* pMem) {
  auto it = std::find(m_QuietMembers.begin(), m_QuietMembers.end(), pMem->m_Sock);
  if (it == m_QuietMembers.end()) return false;
  *it = m_QuietMembers.back();
  m_QuietMembers.pop_back();
  return true;
}

CNNetMember* CNBaseNetwork::FindMemberFromSock(SOCKET s) const {
  for (CNNetMember* pMem : m_Members)
    if (pMem->m_Sock == s) return pMem;
  return nullptr;
}

// Ends sending first, then reads what the peer still had under way, up to 128 pieces of 512 bytes
// or 65536 bytes, before both directions are shut.
void CNBaseNetwork::DrainAndClose(SOCKET s, bool own) {
  if (m_TcpSock.Shutdown(s, SD_SEND) != 1) return;
  char piece[kDrainPiece];
  for (int i = 0; i < kDrainPiecesMax && m_TcpSock.RecvFrom(own ? SOCKET{0} : s, piece, kDrainPiece) > 0;
       ++i) {
  }
  m_TcpSock.Shutdown(s, SD_BOTH);
}

// Deletes the member, so every pointer to it becomes invalid. Closing the own member also closes
// the TCP and UDP sockets.
void CNBaseNetwork::CloseMember(CNNetMember* pMem) {
  if (pMem == nullptr) return;
  bool own = pMem == m_MyMember;
  if (pMem->m_Sock != INVALID_SOCKET) {
    DrainAndClose(own ? 0 : pMem->m_Sock, own);
    if (own) {
      m_TcpSock.Close();
      m_UdpSock.Close();
    } else {
      m_TcpSock.CloseClient(pMem->m_Sock);
    }
  }
  pMem->m_Sock = INVALID_SOCKET;
  m_Members.erase(std::remove(m_Members.begin(), m_Members.end(), pMem), m_Members.end());
  delete pMem;
  if (own) m_MyMember = nullptr;
}

void CNBaseNetwork::CloseAll() {
  if (m_tyType & TYPE_SERVER) {
    // Works on a copy because CloseMember erases from m_Members, which would break a loop over it.
    // The own member comes last, since the others are closed through its TCP socket object.
    std::vector<CNNetMember*> others;
    for (CNNetMember* pMem : m_Members)
      if (pMem != m_MyMember) others.push_back(pMem);
    for (CNNetMember* pMem : others) CloseMember(pMem);
  }
  CloseMember(m_MyMember);
}

int CNBaseNetwork::Shutdown(int) {
  CloseAll();
  // Cleared only after CloseAll, which needs the server bit to find the accepted members.
  m_tyType = 0;
  for (CNNetMember* pMem : m_Members) delete pMem;
  m_Members.clear();
  m_MyMember = nullptr;
  // Catches what no member covers: the ICMP socket, and sockets left by a Create that threw before
  // the own member existed.
  for (CNBaseSockEx* sock : {&m_TcpSock, &m_UdpSock, &m_IcmpSock})
    if (sock->m_Socket != INVALID_SOCKET) sock->Close();
  return 1;
}

}  // namespace qvk
