/*
 * Steps through the status addresses with one client, doing at most one stage of work per Poll.
 * Connect opens the transport for the current address, the send states note the time and the wait
 * states read answers or let WaitOrResend choose between resending, TCP and the next address.
 * Setup has to come before Start for anything to be asked, and the run ends when Connect finds no
 * address left.
 */
#include "CServerStatusQuery.h"

#include "t_HostEntry.h"

#include <win32.h>

namespace {

constexpr BYTE kRequestParam = 2;
constexpr uint32_t kFirstWaitMs = 3000;
// The answers are read without waiting: the query is polled every step.
constexpr int kNoWait = 0;

}  // namespace

t_StatusAddress ParseStatusAddress(const std::string& text) {
  t_StatusAddress address;
  char host[t_HostEntry::kTextSize];
  SplitHostPorts(host, sizeof host, &address.m_dwUdpPort, &address.m_dwTcpPort, text.c_str());
  address.m_Host = host;
  return address;
}

CServerStatusQuery::~CServerStatusQuery() {
  Release();
}

bool CServerStatusQuery::Setup(const std::vector<t_StatusAddress>& addresses) {
  if (m_pClient) return false;
  m_pClient = std::make_unique<CRequestClient>();
  m_pResults = std::make_unique<std::vector<t_RqServerWork>>();
  m_Addresses = addresses;
  m_nState = kIdle;
  m_nRetries = 0;
  m_byUseUdp = 1;
  return true;
}

uint32_t CServerStatusQuery::Start() {
  // A finished query can start again without a new Setup, since the client and the addresses are
  // kept until Release.
  if (m_nState != kIdle && m_nState != kFinished) return 0;
  m_nState = kConnect;
  m_nRetries = 0;
  m_nCurrent = 0;
  m_byUpdated = 1;
  // A query started again answers afresh: kept records would list each world twice.
  if (m_pResults) m_pResults->clear();
  return 1;
}

void CServerStatusQuery::Release() {
  // The state is left as it is: a query released midway is still busy, and later polls pass over
  // the missing client until Connect finishes it. Setup puts it back to idle at once.
  if (m_pClient) m_pClient->Close();
  m_pClient.reset();
  m_pResults.reset();
  m_byUseUdp = 1;
  m_Addresses.clear();
}

const std::vector<t_RqServerWork>& CServerStatusQuery::GetResults() const {
  // The shared empty list gives callers a valid reference when no results exist; a reference to
  // the real list ends with Release.
  static const std::vector<t_RqServerWork> kNone;
  return m_pResults ? *m_pResults : kNone;
}

void CServerStatusQuery::Connect() {
  // An empty address list, the end of the list and a missing client all finish the query here.
  if (m_nCurrent < 0 || static_cast<size_t>(m_nCurrent) >= m_Addresses.size() || !m_pClient) {
    m_byUpdated = 1;
    if (m_pClient) m_pClient->Close();
    m_nState = kFinished;
    return;
  }
  const t_StatusAddress& a = m_Addresses[static_cast<size_t>(m_nCurrent)];
  m_pClient->Close();
  // A transport that cannot be made shows as requests without answers.
  m_pClient->Create(m_byUseUdp != 0, a.m_Host.c_str(), static_cast<int>(a.m_dwUdpPort),
                    static_cast<int>(a.m_dwTcpPort), kNoWait);
  // Each transport gets its own full set of retries, so a switch to TCP starts again with the 3
  // second wait.
  m_nRetries = 0;
  m_nState = kSendCount;
}

void CServerStatusQuery::NextAddress() {
  ++m_nCurrent;
  m_byUseUdp = 1;
  m_nState = kConnect;
}

void CServerStatusQuery::WaitOrResend(int32_t nSendState) {
  if (m_nRetries < kMaxRetries) {
    // The unsigned difference stays right when the timer wraps: sent at 0xFFFFFF00 and read at
    // 0x00000100 gives 512 ms. With 0 retries the wait is 3000 ms, with 4 it is 7000 ms.
    if (timeGetTime() - m_dwSentAt > kFirstWaitMs + static_cast<uint32_t>(m_nRetries) * 1000) {
      ++m_nRetries;
      m_nState = nSendState;
    }
    return;
  }
  // The poll after the last resend finds nothing: over TCP once, then the next address.
  if (m_byUseUdp != 0) {
    m_byUseUdp = 0;
    m_nState = kConnect;
    return;
  }
  m_byUpdated = 1;
  NextAddress();
}

bool CServerStatusQuery::Poll() {
  switch (m_nState) {
    case kConnect:
      Connect();
      break;
    case kSendCount:
      if (m_pClient) m_pClient->SendServerNumRequest(kRequestParam);
      m_dwSentAt = timeGetTime();
      m_nState = kWaitCount;
      break;
    case kWaitCount: {
      DWORD count = 0;
      if (m_pClient && m_pClient->RecvServerNum(&count, kNoWait)) {
        m_nRetries = 0;
        m_nServersLeft = static_cast<int32_t>(count);
        // An address that knows no server has nothing more to give.
        if (m_nServersLeft <= 0)
          NextAddress();
        else
          m_nState = kSendWork;
      } else {
        WaitOrResend(kSendCount);
      }
      break;
    }
    case kSendWork:
      if (m_pClient) m_pClient->SendServerWorkRequest(kRequestParam);
      m_dwSentAt = timeGetTime();
      m_nState = kWaitWork;
      break;
    case kWaitWork:
      if (m_pClient && m_pResults && m_pClient->RecvServerWork(*m_pResults, kNoWait)) {
        m_byUpdated = 1;
        m_nRetries = 0;
        // One request covers all the records: the state stays here until the count runs out. The
        // send time is not renewed, so waits run from the request and not from the last record.
        if (--m_nServersLeft <= 0) NextAddress();
      } else {
        WaitOrResend(kSendWork);
      }
      break;
    default:
      break;
  }
  // The state is tested after the step, so the poll that finishes the query already returns true.
  return m_nState < kConnect || m_nState > kWaitWork;
}
