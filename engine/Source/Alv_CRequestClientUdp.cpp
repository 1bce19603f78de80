/*
 * Exchanges messages as single datagrams over an unconnected socket, so Open only resolves and
 * stores the address that each send then names. A failed send or receive leaves the socket open.
 */
#include "Alv_CRequestClientUdp.h"

#include <cstdio>
#include <vector>

#include "Alv_NRequestSock.h"

CRequestClientUdp::~CRequestClientUdp() {
  Close();
}

bool CRequestClientUdp::Open(const char* pszHost, int iPort) {
  ULONG ulAddr = 0;
  if (!NRequestResolveHost(pszHost, &ulAddr)) return false;
  m_SvAddr = {};
  m_SvAddr.sin_family = AF_INET;
  m_SvAddr.sin_port = htons(static_cast<USHORT>(iPort));
  m_SvAddr.sin_addr.s_addr = ulAddr;
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) return false;
  m_Socket = s;
  return true;
}

bool CRequestClientUdp::Send(void* pBuf, int iSize) {
  // The type is swapped in the caller's buffer, not in a copy.
  NRequestSwapType(pBuf);
  if (m_Socket == 0 ||
      sendto(m_Socket, static_cast<const char*>(pBuf), iSize, 0, reinterpret_cast<const sockaddr*>(&m_SvAddr),
             sizeof(m_SvAddr)) == SOCKET_ERROR) {
    if (m_bTrace) std::fprintf(stderr, "ERROR : sendto() return SOCKET_ERROR.\n");
    return false;
  }
  return true;
}

bool CRequestClientUdp::Recv(int iWaitSec, void* pBuf, int iSize) {
  // One byte more than expected, so that a longer datagram shows as such.
  std::vector<char> datagram(static_cast<size_t>(iSize) + 1);
  // Stays an error when there is no socket or the wait runs out, so the size check below covers
  // these cases too.
  int iRead = SOCKET_ERROR;
  if (m_Socket != 0 && NRequestWaitRead(m_Socket, iWaitSec)) {
    sockaddr_in from{};
    int iFromLen = sizeof(from);
    iRead = recvfrom(m_Socket, datagram.data(), iSize + 1, 0, reinterpret_cast<sockaddr*>(&from), &iFromLen);
  }
  // For 60 bytes expected the buffer takes 61: a shorter or longer datagram is dropped whole.
  if (iRead != iSize) {
    if (m_bTrace) std::fprintf(stderr, "ERROR : recvfrom() return SOCKET_ERROR.\n");
    return false;
  }
  std::copy(datagram.begin(), datagram.begin() + iSize, static_cast<char*>(pBuf));
  NRequestSwapType(pBuf);
  return true;
}

void CRequestClientUdp::Close() {
  if (m_Socket != 0) closesocket(m_Socket);
  m_Socket = 0;
}
