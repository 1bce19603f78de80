/*
 * Sends and receives single compressed datagrams over a non-blocking UDP socket, with a table that
 * maps user ids to addresses. Init comes first, because AddUser refuses entries without it, and
 * Open has to precede AddUser because it clears the table. SendDatagram looks up the target there,
 * while ReceiveDatagram uses it to decide whether a sender's claimed id fits the address it came
 * from. Nothing here repeats a lost datagram.
 */
#include "Net_CNet2Udp.h"

#include <cstring>

#include "Net_NNet2Wire.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {
constexpr int kSockBufSize = 60000;
constexpr uint32_t kHead = t_Net2Datagram::kHeadSize;
constexpr uint32_t kDatagramMax = t_Net2Datagram::kMax;
}  // namespace

CNNet2Udp::~CNNet2Udp() {
  Close();
}

// pInfo must have room for two values.
bool CNNet2Udp::GetInfo(DWORD* pInfo) {
  pInfo[0] = 0x300;
  pInfo[1] = 0;
  return true;
}

bool CNNet2Udp::Init(uint64_t qwOwnId) {
  // A repeated Init asserts but reports success, keeping the id and the users already set.
  if (m_bInitialized) {
    NASSERT(false);
    return true;
  }
  m_mapUser.clear();
  m_hSock = INVALID_SOCKET;
  m_qwOwnId = qwOwnId;
  m_bInitialized = true;
  return true;
}

// Ends a failed Open. The error is logged before closesocket can change it, and the throw spares
// Open a check after each call.
void CNNet2Udp::FailOpen(uint32_t dwState, const char* pszWhat) {
  NLogPrintf(NGetGlobalLog(), "Net2Udp: %s failed (%d).", pszWhat, WSAGetLastError());
  closesocket(m_hSock);
  m_hSock = INVALID_SOCKET;
  m_dwState = dwState;
  throw -1;
}

// Returns true or throws an int; it never returns false, so callers need a catch. Port 0 lets the
// system choose a free port.
bool CNNet2Udp::Open(int iPort) {
  Close();
  m_dwState = STATE_OK;
  NASSERT((0 <= iPort) && (iPort < 0xffff));
  m_hSock = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (m_hSock == INVALID_SOCKET) {
    m_dwState = STATE_SOCKET;
    NLogPrintf(NGetGlobalLog(), "Net2Udp: socket failed (%d).", WSAGetLastError());
    throw -1;
  }
  const int size = kSockBufSize;
  if (setsockopt(m_hSock, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size) != 0)
    FailOpen(STATE_SOCKET, "SO_RCVBUF");
  if (setsockopt(m_hSock, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size) != 0)
    FailOpen(STATE_SOCKET, "SO_SNDBUF");
  ULONG nonBlocking = 1;
  if (ioctlsocket(m_hSock, FIONBIO, &nonBlocking) != 0) FailOpen(STATE_SOCKET, "FIONBIO");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<USHORT>(iPort));
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(m_hSock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) FailOpen(STATE_BIND, "bind");
  return true;
}

void CNNet2Udp::Close() {
  if (m_hSock != INVALID_SOCKET) {
    shutdown(m_hSock, SD_BOTH);
    closesocket(m_hSock);
    m_hSock = INVALID_SOCKET;
  }
  // Runs even without an open socket, so the user table is empty after Close in either case.
  m_mapUser.clear();
}

bool CNNet2Udp::AddUser(uint64_t qwId, const t_Net2UserAddr& addr) {
  if (!m_bInitialized) return false;
  // Replaces the address if the id is already known.
  m_mapUser[qwId] = addr;
  return true;
}

bool CNNet2Udp::RemoveUser(uint64_t qwId) {
  if (!m_bInitialized) return false;
  return m_mapUser.erase(qwId) != 0;
}

// Returns 0 when handed to the socket, 1 for an unknown id, 2 if the message is too large, 3 if it
// does not compress into the room left, 4 if sendto fails and 5 if the socket is closed.
int CNNet2Udp::SendDatagram(uint64_t qwDestId, const void* pMsg, uint32_t uiSize) {
  if (m_hSock == INVALID_SOCKET) return 5;
  auto it = m_mapUser.find(qwDestId);
  if (it == m_mapUser.end()) return 1;
  if (uiSize + kHead > kDatagramMax) return 2;
  // The compressed form must leave room for the head: a receiver reads at
  // most kDatagramMax bytes, so a longer datagram could never arrive whole.
  BYTE abyDatagram[kDatagramMax];
  uint32_t uiPacked = 0;
  if (!m_Lz.Compress(abyDatagram + kHead, kDatagramMax - kHead, uiPacked, pMsg, uiSize)) return 3;
  // The offsets have to match those in ReceiveDatagram, which reads the sender id at 4, the plain
  // size at 20 and the packed size at 22.
  NPutLE32(abyDatagram, NET2_PACKET_MAGIC);
  NPutLE64(abyDatagram + 4, m_qwOwnId);
  NPutLE64(abyDatagram + 12, qwDestId);
  NPutLE16(abyDatagram + 20, static_cast<uint16_t>(uiSize));
  NPutLE16(abyDatagram + 22, static_cast<uint16_t>(uiPacked));
  const sockaddr_in& to = it->second.m_Addr;
  if (sendto(m_hSock, reinterpret_cast<const char*>(abyDatagram), static_cast<int>(kHead + uiPacked), 0,
             reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR)
    return 4;
  return 0;
}

// Compares the fields one by one, since the padding in sockaddr_in takes no part in an address.
bool CNNet2Udp::SameAddr(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_family == b.sin_family && a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Returns 0 for a decoded datagram, -1 if none is waiting, 1 on a socket error, 2 for a bad head,
// 3 if it does not unpack, 4 if the unpacked size is wrong and 7 if the socket is closed. The
// output pointers may be null and are written only on success.
int CNNet2Udp::ReceiveDatagram(uint64_t* pMappedId, uint32_t* pSize, t_Net2Datagram* pRecord,
                               uint32_t uiCapacity, uint64_t* pClaimedId, sockaddr_in* pFrom) {
  if (m_hSock == INVALID_SOCKET) return 7;
  t_Net2Datagram local;
  // Without a record the datagram is still read and checked, into a local one. A capacity above
  // the size of the record type is cut down to it.
  if (!pRecord || uiCapacity > sizeof(t_Net2Datagram)) {
    if (!pRecord) pRecord = &local;
    uiCapacity = sizeof(t_Net2Datagram);
  }
  BYTE abyIn[kDatagramMax];
  sockaddr_in from{};
  int fromLen = sizeof from;
  const int got = recvfrom(m_hSock, reinterpret_cast<char*>(abyIn), sizeof abyIn, 0,
                           reinterpret_cast<sockaddr*>(&from), &fromLen);
  if (got == SOCKET_ERROR) return WSAGetLastError() == WSAEWOULDBLOCK ? -1 : 1;
  if (got == 0) return -1;
  const uint32_t uiGot = static_cast<uint32_t>(got);
  if (uiGot < kHead || NGetLE32(abyIn) != NET2_PACKET_MAGIC) {
    NLogPrintf(NGetGlobalLog(), "Net2Udp: datagram of %u bytes without the magic.", uiGot);
    return 2;
  }
  std::memcpy(pRecord->m_abyHead, abyIn, kHead);
  const uint32_t uiPlain = NGetLE16(abyIn + 20);
  const uint32_t uiPacked = NGetLE16(abyIn + 22);
  // Leaves one byte unused behind the message. The comparison comes first because the unsigned
  // subtraction would wrap for a small capacity.
  const uint32_t uiRoom = uiCapacity > kHead + 1 ? uiCapacity - kHead - 1 : 0;
  uint32_t uiOut = 0;
  // The packed size comes from the datagram itself, so it is held against the bytes that arrived
  // before Decompress reads that far.
  if (uiPacked > uiGot - kHead ||
      !m_Lz.Decompress(pRecord->m_abyMsg, uiRoom, uiOut, abyIn + kHead, uiPacked)) {
    NLogPrintf(NGetGlobalLog(), "Net2Udp: datagram does not decode.");
    return 3;
  }
  if (uiOut != uiPlain) {
    NLogPrintf(NGetGlobalLog(), "Net2Udp: datagram decodes to %u bytes, head says %u.", uiOut, uiPlain);
    return 4;
  }
  const uint64_t qwClaimed = NGetLE64(abyIn + 4);
  uint64_t qwMapped = NET2_UNKNOWN_ID;
  auto it = m_mapUser.find(qwClaimed);
  if (it != m_mapUser.end()) {
    it->second.m_tLast = time(nullptr);
    // An id counts as mapped only if the datagram came from the address stored for it; otherwise
    // the caller gets NET2_UNKNOWN_ID and can still read the claimed id.
    if (SameAddr(it->second.m_Addr, from)) qwMapped = qwClaimed;
  }
  if (pMappedId) *pMappedId = qwMapped;
  // Counts the head as well, so a message of 50 bytes gives 50 + kHead.
  if (pSize) *pSize = uiPlain + kHead;
  if (pClaimedId) *pClaimedId = qwClaimed;
  if (pFrom) *pFrom = from;
  return 0;
}

}  // namespace qvk
