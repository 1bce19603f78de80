// Client of a server-status service: asks how many game servers it knows and
// then for one 56-byte status record per server, over UDP or TCP. Numbers on
// this wire are big-endian. Main thread only; the receives wait up to the
// given whole seconds.
#pragma once

#include <win32.h>

#include <vector>

class CRequestClientTcp;
class CRequestClientUdp;

enum : DWORD { RQ_GET_SERVER_NUM = 3, RQ_GET_SERVER_WORK = 5 };

#pragma pack(push, 1)
// One request: its type and a parameter byte.
struct t_RqRequest {
  DWORD m_dwType;
  BYTE m_byParam;
  BYTE m_abyReserved[3];
};
static_assert(sizeof(t_RqRequest) == 8);

// A game server's status record; the four numbers are converted to host order.
struct t_RqServerWork {
  BYTE m_abyHead[4];
  DWORD m_dwAddr;  // the game server's IPv4 address
  DWORD m_dwValue8;
  BYTE m_abyName[32];
  BYTE m_abyFlags[4];  // the world select reads flag bits of the first byte
  DWORD m_dwValue48;
  DWORD m_dwValue52;
};
static_assert(sizeof(t_RqServerWork) == 56);
#pragma pack(pop)

class CRequestClient {
 public:
  CRequestClient() = default;
  virtual ~CRequestClient();
  CRequestClient(const CRequestClient&) = delete;
  CRequestClient& operator=(const CRequestClient&) = delete;

  // Opens the UDP transport on iPortUdp or the TCP transport on iPortTcp
  // (which connects at once); false, closed, when it cannot be made.
  bool Create(bool bUseUdp, const char* pszHost, int iPortUdp, int iPortTcp, int iWaitTime);
  // Closes and deletes both transports.
  void Close();
  bool IsOpen() const { return m_byOpen != 0; }

  bool SendServerNumRequest(BYTE byParam);
  bool SendServerWorkRequest(BYTE byParam);
  // True with the count when a whole answer of type RQ_GET_SERVER_NUM came.
  bool RecvServerNum(DWORD* pdwNum, int iWaitSec);
  // True when a whole answer of type RQ_GET_SERVER_WORK came and its record
  // was appended to the list.
  bool RecvServerWork(std::vector<t_RqServerWork>& list, int iWaitSec);

  // Nonzero: every step writes a line to the standard error stream.
  int m_iTrace = 0;

 private:
  bool SendRequest(DWORD dwType, BYTE byParam);
  bool Recv(void* pBuf, int iSize, int iWaitSec);

  int m_iWaitTime = 0;
  CRequestClientTcp* m_pTcp = nullptr;
  CRequestClientUdp* m_pUdp = nullptr;
  BYTE m_byOpen = 0;
};
