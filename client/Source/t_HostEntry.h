// A configured server address, "host:port,number", and the helpers that turn
// a configured host into the dotted address the links connect to.
#pragma once

#include <cstdint>

struct t_HostEntry {
  static constexpr int kTextSize = 260;

  char m_szText[kTextSize] = {};  // the text as configured
  char m_szHost[kTextSize] = {};
  uint32_t m_dwPort = 0;    // after the colon; 0 without one
  uint32_t m_dwNumber = 0;  // after the comma; 0 without one
  uint8_t m_byFlag = 0;

  void Clear();
  // Keeps the text (at most 259 characters; empty for null) and splits it.
  void Set(const char* pszText);
};

// The dotted address of a host into pszOut (capacity at least 16): "localhost"
// and "127.0.0.1" give this machine's first address (as the host name
// resolves), a dotted address stays as it is, any other name is looked up.
// False for a null output or host, a capacity under 16 or a name that does
// not resolve; the output is emptied first.
bool ResolveHostAddress(char* pszOut, int nCapacity, const char* pszHost);
// Splits "host:port,number" (at most 259 characters of it): the number after
// the first comma, then the port after the first colon of what is left (each
// 0 when missing), the rest into the host. Null outputs are skipped.
void SplitHostPorts(char* pszHost, int nCapacity, uint32_t* pdwPort, uint32_t* pdwNumber,
                    const char* pszText);
