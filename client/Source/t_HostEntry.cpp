/*
 * Splits a server text of the form "host:port,number" into its pieces and resolves host names to
 * dotted addresses. Set keeps the text cut to its buffer and splits that copy; resolving is a
 * separate call that does not touch the entry. The lookups need Winsock to have been started.
 */
#include "t_HostEntry.h"

#include <win32.h>
#include <winsock2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Copies at most nCapacity - 1 characters and terminates.
void CopyBounded(char* pszOut, int nCapacity, const char* pszText) {
  if (pszOut == nullptr || nCapacity < 1) return;
  const size_t uLength = std::min(std::strlen(pszText), static_cast<size_t>(nCapacity - 1));
  std::memcpy(pszOut, pszText, uLength);
  pszOut[uLength] = '\0';
}

// The first address of a host name as dotted text, or null.
const char* FirstAddressOf(const char* pszName) {
  const hostent* pEntry = gethostbyname(pszName);
  if (pEntry == nullptr || pEntry->h_addr_list == nullptr || pEntry->h_addr_list[0] == nullptr)
    return nullptr;
  in_addr addr;
  std::memcpy(&addr, pEntry->h_addr_list[0], sizeof addr);
  // inet_ntoa returns a buffer that later calls reuse, so the caller has to copy the text
  // promptly.
  return inet_ntoa(addr);
}

// This machine's first address, or null.
const char* OwnAddress() {
  char szName[256];
  if (gethostname(szName, sizeof szName) != 0) return nullptr;
  return FirstAddressOf(szName);
}

// Overwrites the separator with a terminator, which cuts the number off the text before it.
uint32_t DecimalAfter(char* pSeparator) {
  const uint32_t dwValue = static_cast<uint32_t>(std::strtoul(pSeparator + 1, nullptr, 10));
  *pSeparator = '\0';
  return dwValue;
}

}  // namespace

bool ResolveHostAddress(char* pszOut, int nCapacity, const char* pszHost) {
  if (pszOut == nullptr) return false;
  if (nCapacity > 0) pszOut[0] = '\0';
  if (nCapacity < 16 || pszHost == nullptr) return false;
  const char* pszAddress = nullptr;
  // A loopback host is replaced by this machine's own address; if that lookup fails, the host goes
  // through the general path below.
  if (std::strcmp(pszHost, "localhost") == 0 || std::strcmp(pszHost, "127.0.0.1") == 0)
    pszAddress = OwnAddress();
  if (pszAddress == nullptr)
    pszAddress = inet_addr(pszHost) != INADDR_NONE ? pszHost : FirstAddressOf(pszHost);
  if (pszAddress == nullptr) return false;
  CopyBounded(pszOut, nCapacity, pszAddress);
  return true;
}

void SplitHostPorts(char* pszHost, int nCapacity, uint32_t* pdwPort, uint32_t* pdwNumber,
                    const char* pszText) {
  char szWork[t_HostEntry::kTextSize];
  CopyBounded(szWork, sizeof szWork, pszText != nullptr ? pszText : "");
  // The comma is handled first: "host:80,5" yields 5 and becomes "host:80", then the colon yields
  // 80 and leaves "host". A colon after the comma is cut away with it, so "host,5:80" gives port
  // 0.
  char* pComma = std::strchr(szWork, ',');
  const uint32_t dwNumber = pComma != nullptr ? DecimalAfter(pComma) : 0;
  char* pColon = std::strchr(szWork, ':');
  const uint32_t dwPort = pColon != nullptr ? DecimalAfter(pColon) : 0;
  if (pdwNumber != nullptr) *pdwNumber = dwNumber;
  if (pdwPort != nullptr) *pdwPort = dwPort;
  CopyBounded(pszHost, nCapacity, szWork);
}

void t_HostEntry::Clear() {
  *this = t_HostEntry{};
}

void t_HostEntry::Set(const char* pszText) {
  // Clearing comes first, so pszText must not point into this entry's own buffers.
  Clear();
  CopyBounded(m_szText, kTextSize, pszText != nullptr ? pszText : "");
  SplitHostPorts(m_szHost, kTextSize, &m_dwPort, &m_dwNumber, m_szText);
}
