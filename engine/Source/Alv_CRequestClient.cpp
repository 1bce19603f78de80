/*
 * Asks a server for a count or for work entries over UDP or TCP, behind one interface. Create
 * builds one of the two transports, and requests and answers then go through whichever exists. The
 * transports swap the leading type field between host and network order; other numbers of an
 * answer are converted here. Sending and receiving are separate calls, so a caller sends a request
 * first and then fetches its answer.
 */
#include "Alv_CRequestClient.h"

#include <winsock2.h>

#include <cstdio>
#include <cstring>

#include "Alv_CRequestClientTcp.h"
#include "Alv_CRequestClientUdp.h"
#include "Sys_CustomAssert.h"

namespace {

#pragma pack(push, 1)
// The answers are read straight into these structures, so their packing and sizes must match the
// bytes received.
struct t_RqServerNumAnswer {
  DWORD m_dwType;
  DWORD m_dwNum;
};
struct t_RqServerWorkAnswer {
  DWORD m_dwType;
  t_RqServerWork m_Work;
};
#pragma pack(pop)
static_assert(sizeof(t_RqServerNumAnswer) == 8 && sizeof(t_RqServerWorkAnswer) == 60);

// inet_ntoa returns a buffer that later calls reuse, so the text must be used at once.
const char* DottedText(DWORD dwHostOrderAddr) {
  in_addr addr{};
  addr.s_addr = htonl(dwHostOrderAddr);
  return inet_ntoa(addr);
}

}  // namespace

CRequestClient::~CRequestClient() {
  Close();
}

bool CRequestClient::Create(bool bUseUdp, const char* pszHost, int iPortUdp, int iPortTcp, int iWaitTime) {
  NASSERT(m_pTcp == nullptr && m_pUdp == nullptr);
  Close();
  m_iWaitTime = iWaitTime;
  bool bOk;
  if (bUseUdp) {
    m_pUdp = new CRequestClientUdp;
    // The trace setting is copied once; changing m_iTrace later does not reach the transport.
    m_pUdp->m_bTrace = m_iTrace != 0;
    bOk = m_pUdp->Open(pszHost, iPortUdp);
  } else {
    m_pTcp = new CRequestClientTcp;
    m_pTcp->m_bTrace = m_iTrace != 0;
    bOk = m_pTcp->Open(pszHost, iPortTcp);
  }
  if (!bOk) {
    // Frees the transport that failed to open, so later sends and receives return false.
    Close();
    return false;
  }
  m_byOpen = 1;
  if (m_iTrace) {
    hostent* pHost = pszHost ? gethostbyname(pszHost) : nullptr;
    std::fprintf(
        stderr, "host name : %s -> %s.\n", pszHost,
        pHost && pHost->h_addr_list[0] ? inet_ntoa(*reinterpret_cast<in_addr*>(pHost->h_addr_list[0])) : "?");
    std::fprintf(stderr, "WaitTime : %d.\n", m_iWaitTime);
  }
  return true;
}

void CRequestClient::Close() {
  delete m_pTcp;
  m_pTcp = nullptr;
  delete m_pUdp;
  m_pUdp = nullptr;
  m_byOpen = 0;
}

bool CRequestClient::SendRequest(DWORD dwType, BYTE byParam) {
  // A local copy is needed, as the transport swaps the type inside the buffer it sends.
  t_RqRequest request{dwType, byParam, {0, 0, 0}};
  bool bSent =
      m_pUdp ? m_pUdp->Send(&request, sizeof(request)) : m_pTcp && m_pTcp->Send(&request, sizeof(request));
  if (m_iTrace)
    std::fprintf(stderr, "sendto request RqType:%d Size:%d.\n", static_cast<int>(dwType),
                 static_cast<int>(sizeof(request)));
  return bSent;
}

bool CRequestClient::Recv(void* pBuf, int iSize, int iWaitSec) {
  if (m_pUdp) return m_pUdp->Recv(iWaitSec, pBuf, iSize);
  return m_pTcp && m_pTcp->Recv(iWaitSec, pBuf, iSize);
}

bool CRequestClient::SendServerNumRequest(BYTE byParam) {
  if (m_iTrace) std::fprintf(stderr, "send request:RQ_GET_SERVER_NUM().\n");
  return SendRequest(RQ_GET_SERVER_NUM, byParam);
}

bool CRequestClient::SendServerWorkRequest(BYTE byParam) {
  if (m_iTrace) std::fprintf(stderr, "send request:RQ_GET_SERVER_WORK().\n");
  return SendRequest(RQ_GET_SERVER_WORK, byParam);
}

bool CRequestClient::RecvServerNum(DWORD* pdwNum, int iWaitSec) {
  t_RqServerNumAnswer answer{};
  // On a timeout, a failure or another type, *pdwNum is left as it was.
  if (!Recv(&answer, sizeof(answer), iWaitSec) || answer.m_dwType != RQ_GET_SERVER_NUM) return false;
  if (pdwNum) *pdwNum = ntohl(answer.m_dwNum);
  if (m_iTrace)
    std::fprintf(stderr, "recv request:RQ_GET_SERVER_NUM(%d).\n", static_cast<int>(ntohl(answer.m_dwNum)));
  return true;
}

// Takes one answer and appends one entry; several entries need a call for each.
bool CRequestClient::RecvServerWork(std::vector<t_RqServerWork>& list, int iWaitSec) {
  t_RqServerWorkAnswer answer{};
  if (!Recv(&answer, sizeof(answer), iWaitSec) || answer.m_dwType != RQ_GET_SERVER_WORK) return false;
  t_RqServerWork& work = answer.m_Work;
  work.m_dwAddr = ntohl(work.m_dwAddr);
  work.m_dwValue8 = ntohl(work.m_dwValue8);
  work.m_dwValue48 = ntohl(work.m_dwValue48);
  work.m_dwValue52 = ntohl(work.m_dwValue52);
  list.push_back(work);
  if (m_iTrace) std::fprintf(stderr, "recv request:RQ_GET_SERVER_WORK(%s).\n", DottedText(work.m_dwAddr));
  return true;
}
