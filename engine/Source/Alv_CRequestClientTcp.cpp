/*
 * Exchanges fixed-size messages over a TCP stream, where one message may arrive in pieces.
 * Incoming bytes gather in m_Pending across calls until the size asked for is complete. A socket
 * value of 0 means closed, and a failed send or recv closes the connection.
 */
#include "Alv_CRequestClientTcp.h"

#include <cstdio>
#include <cstring>

#include "Alv_NRequestSock.h"
#include "Sys_CustomAssert.h"

CRequestClientTcp::~CRequestClientTcp() {
  Close();
}

bool CRequestClientTcp::Open(const char* pszHost, int iPort) {
  NASSERT((0 <= iPort) && (iPort < 65535));
  ULONG ulAddr = 0;
  if (!NRequestResolveHost(pszHost, &ulAddr)) return false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<USHORT>(iPort));
  addr.sin_addr.s_addr = ulAddr;
  if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == SOCKET_ERROR) {
    closesocket(s);
    return false;
  }
  m_Socket = s;
  m_strHost = pszHost;
  m_iPort = iPort;
  m_Pending.clear();
  // Called last, once socket, host and port are set and no old bytes remain.
  OnConnected();
  return true;
}

bool CRequestClientTcp::Send(void* pBuf, int iSize) {
  // Swaps the type in the caller's own buffer, which therefore changes.
  NRequestSwapType(pBuf);
  if (m_Socket == 0 || send(m_Socket, static_cast<const char*>(pBuf), iSize, 0) != iSize) {
    if (m_bTrace) std::fprintf(stderr, "ERROR : send() return SOCKET_ERROR.\n");
    Close();
    return false;
  }
  return true;
}

bool CRequestClientTcp::Recv(int iWaitSec, void* pBuf, int iSize) {
  if (m_Socket == 0 || iSize <= 0) return false;
  // Leftovers from a larger message would leave no room to read, as iSize - have must stay above
  // 0.
  if (m_Pending.size() >= static_cast<size_t>(iSize)) m_Pending.clear();
  if (!NRequestWaitRead(m_Socket, iWaitSec)) {
    if (m_bTrace) std::fprintf(stderr, "ERROR : recv() return SOCKET_ERROR.\n");
    return false;
  }
  const size_t have = m_Pending.size();
  m_Pending.resize(static_cast<size_t>(iSize));
  int iRead =
      recv(m_Socket, reinterpret_cast<char*>(m_Pending.data() + have), iSize - static_cast<int>(have), 0);
  if (iRead <= 0) {
    if (m_bTrace) std::fprintf(stderr, "ERROR : recv() return SOCKET_ERROR.\n");
    Close();
    return false;
  }
  m_Pending.resize(have + static_cast<size_t>(iRead));
  // Of 60 bytes with 40 arrived, this returns false and keeps the 40; the next call asks for the
  // other 20.
  if (m_Pending.size() < static_cast<size_t>(iSize)) return false;
  std::memcpy(pBuf, m_Pending.data(), static_cast<size_t>(iSize));
  m_Pending.clear();
  NRequestSwapType(pBuf);
  return true;
}

void CRequestClientTcp::Close() {
  if (m_Socket == 0) return;
  closesocket(m_Socket);
  m_Socket = 0;
  m_Pending.clear();
  OnClosed();
}
