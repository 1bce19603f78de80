// Socket steps the two transports of the server-status client share.
#pragma once

#include <win32.h>
#include <winsock2.h>

// Resolves a host to an IPv4 address (network order): a dotted address other
// than 255.255.255.255 through a reverse look-up, anything else (and a dotted
// address the reverse look-up does not know) through a forward look-up; the
// first address found. False when neither finds one.
bool NRequestResolveHost(const char* pszHost, ULONG* pulAddr);
// Waits up to iWaitSec whole seconds (0 polls) for s to become readable.
bool NRequestWaitRead(SOCKET s, int iWaitSec);
// Converts the first 32-bit word of a message between host and network order.
void NRequestSwapType(void* pBuf);
