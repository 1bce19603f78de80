/*
 * Resolves hosts, waits for data and swaps message types for the request sockets.
 */
#include "Alv_NRequestSock.h"

#include <cstring>

bool NRequestResolveHost(const char* pszHost, ULONG* pulAddr) {
  if (!pszHost) return false;
  const hostent* pHost = nullptr;
  ULONG ulDotted = inet_addr(pszHost);
  if (ulDotted != INADDR_NONE) pHost = gethostbyaddr(reinterpret_cast<const char*>(&ulDotted), 4, AF_INET);
  // A dotted address without a reverse entry ends up here too.
  if (!pHost || !pHost->h_addr_list || !pHost->h_addr_list[0]) pHost = gethostbyname(pszHost);
  if (!pHost || !pHost->h_addr_list || !pHost->h_addr_list[0]) return false;
  // The address stays in network order, ready for sin_addr.
  std::memcpy(pulAddr, pHost->h_addr_list[0], 4);
  return true;
}

bool NRequestWaitRead(SOCKET s, int iWaitSec) {
  fd_set readSet;
  FD_ZERO(&readSet);
  FD_SET(s, &readSet);
  timeval wait{iWaitSec < 0 ? 0 : iWaitSec, 0};
  return select(0, &readSet, nullptr, nullptr, &wait) > 0 && FD_ISSET(s, &readSet);
}

// The swap is its own inverse, so it serves both sending and receiving.
void NRequestSwapType(void* pBuf) {
  ULONG ulType;
  std::memcpy(&ulType, pBuf, 4);
  ulType = htonl(ulType);
  std::memcpy(pBuf, &ulType, 4);
}
