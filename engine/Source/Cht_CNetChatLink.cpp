/*
 * Hides from its user whether chat runs over several UDP links at once or over a single TCP
 * connection. Create makes the links, SetServers stores the server list and connects, and Connect
 * can later change the mode or try again with the same list. In UDP mode the first m_iStarted
 * links of m_vUdp are in use, and most methods touch just those; in TCP mode m_uiTcpIndex marks
 * the server being tried. Update must be called to pump the links and, over TCP, to move on to the
 * next server.
 */
#include "Cht_CNetChatLink.h"

#include <algorithm>

#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"
#include "Sys_NRand.h"

namespace qvk {

namespace {
constexpr uint32_t kUdpPoolSize = 65536;

bool HasAddr(const t_NetChatServer& server) {
  return server.m_abyAddr[0] || server.m_abyAddr[1] || server.m_abyAddr[2] || server.m_abyAddr[3];
}

void FormatAddr(const t_NetChatServer& server, char (&text)[16]) {
  // The longest address has 15 characters and fits with its terminator. _snprintf writes no
  // terminator when the text fills the buffer, so the last byte is set by hand.
  _snprintf(text, sizeof text, "%d.%d.%d.%d", server.m_abyAddr[0], server.m_abyAddr[1], server.m_abyAddr[2],
            server.m_abyAddr[3]);
  text[sizeof text - 1] = 0;
}
}  // namespace

CNNetChatLink::~CNNetChatLink() {
  Term();
}

bool CNNetChatLink::Create(uint64_t qwOwnId, int iUdpLinks) {
  m_vUdp.clear();
  bool bOk = iUdpLinks >= 0;
  for (int i = 0; bOk && i < iUdpLinks; ++i) {
    m_vUdp.push_back(std::make_unique<CNNet2UdpMsg>());
    bOk = m_vUdp.back()->Init(qwOwnId, kUdpPoolSize);
  }
  // TCP is set up even when UDP will be used, so that the mode can be switched later without
  // another Create.
  if (bOk && m_Tcp.Init(qwOwnId)) return true;
  NASSERT(false);
  Term();
  return false;
}

void CNNetChatLink::SetApp(CNNet2App* pApp) {
  for (auto& pUdp : m_vUdp) pUdp->SetApp(pApp);
  m_Tcp.SetApp(pApp);
}

bool CNNetChatLink::SetServers(const t_NetChatServer* pServers, int iCount, uint64_t qwOwnId, bool bUdpMode) {
  // The list is cut to the number of UDP links, in TCP mode as well: 5 servers with 3 links leave
  // 3. A negative count becomes 0.
  const size_t count = std::min(static_cast<size_t>(std::max(iCount, 0)), m_vUdp.size());
  m_vServers.assign(pServers, pServers + count);
  m_qwOwnId = qwOwnId;
  return Connect(bUdpMode, false);
}

// bKeepIndex lets UpdateTcp go on from the server it has reached; otherwise the TCP search starts
// at the head of the list. An exception while connecting ends as an ordinary failure with
// everything reset.
bool CNNetChatLink::Connect(bool bUdpMode, bool bKeepIndex) {
  m_bUdpMode = bUdpMode;
  m_iStarted = 0;
  if (!bKeepIndex) m_uiTcpIndex = 0;
  try {
    return bUdpMode ? ConnectUdp() : ConnectTcp();
  } catch (...) {
    Reset();
    return false;
  }
}

bool CNNetChatLink::ConnectUdp() {
  for (const t_NetChatServer& server : m_vServers) {
    if (!HasAddr(server) || server.m_iUdpPort <= 0 || m_iStarted >= static_cast<int>(m_vUdp.size())) continue;
    char text[16];
    FormatAddr(server, text);
    // A link whose start failed serves the next entry.
    if (m_vUdp[m_iStarted]->Start(text, server.m_iUdpPort, m_qwOwnId)) ++m_iStarted;
  }
  // One started link is enough for success.
  return m_iStarted > 0;
}

bool CNNetChatLink::ConnectTcp() {
  for (; m_uiTcpIndex < m_vServers.size(); ++m_uiTcpIndex) {
    const t_NetChatServer& server = m_vServers[m_uiTcpIndex];
    if (!HasAddr(server) || server.m_iTcpPort <= 0) continue;
    char text[16];
    FormatAddr(server, text);
    // m_uiTcpIndex stays on the server that was started, so UpdateTcp knows where to go on if the
    // connection fails later.
    if (m_Tcp.Start(text, server.m_iTcpPort, m_qwOwnId)) {
      m_iStarted = 1;
      return true;
    }
  }
  NLogPrintf(NGetGlobalLog(), "ChatLink: no chat server could be reached over TCP.");
  Reset();
  return false;
}

bool CNNetChatLink::Update() {
  if (!m_bUdpMode) return UpdateTcp();
  // A link's application may switch the mode while it is pumped.
  for (int i = 0; m_bUdpMode && i < m_iStarted; ++i) m_vUdp[i]->Update();
  return true;
}

bool CNNetChatLink::UpdateTcp() {
  switch (m_Tcp.GetError()) {
    case CNNet2Tcp::ERR_NONE:
      // A connect error that shows up during this call still returns true, because the next Update
      // will try another server.
      return m_Tcp.Update() || m_Tcp.GetError() == CNNet2Tcp::ERR_CONNECT;
    case CNNet2Tcp::ERR_CONNECT:
      // With 3 servers, index 2 is the last, and its failure is final.
      if (m_uiTcpIndex + 1 >= m_vServers.size()) return false;
      ++m_uiTcpIndex;
      return Connect(false, true);
    default:
      return false;
  }
}

// Returns 0 on success. Over UDP, bToAll succeeds if at least one link took the message; otherwise
// one link in STATE_OK is picked at random, which spreads the load. 5 means that no link could
// take it.
int CNNetChatLink::Send(const void* pData, uint32_t uiSize, bool bToAll) {
  if (!m_bUdpMode) return m_Tcp.SendToServer(pData, uiSize);
  if (bToAll) {
    int iResult = 5;
    for (int i = 0; i < m_iStarted; ++i)
      if (m_vUdp[i]->SendToServer(pData, uiSize) == 0) iResult = 0;
    return iResult;
  }
  std::vector<CNNet2UdpMsg*> healthy;
  for (int i = 0; i < m_iStarted; ++i)
    if (m_vUdp[i]->GetState() == CNNet2Udp::STATE_OK) healthy.push_back(m_vUdp[i].get());
  if (healthy.empty()) return 5;
  return healthy[NRand(static_cast<int>(healthy.size()))]->SendToServer(pData, uiSize);
}

void CNNetChatLink::SetOwnId(uint64_t qwOwnId) {
  m_qwOwnId = qwOwnId;
  if (!m_bUdpMode) {
    m_Tcp.SetOwnId(qwOwnId);
    return;
  }
  for (int i = 0; i < m_iStarted; ++i) m_vUdp[i]->SetOwnId(qwOwnId);
}

bool CNNetChatLink::IsEnable() const {
  if (!m_bUdpMode) return m_Tcp.IsInitialized();
  if (m_iStarted <= 0) return false;
  // One started link that is not initialized disables the whole set, whereas IsConnected is
  // content with a single good link.
  for (int i = 0; i < m_iStarted; ++i)
    if (!m_vUdp[i] || !m_vUdp[i]->IsInitialized()) return false;
  return true;
}

bool CNNetChatLink::IsConnected() {
  if (!m_bUdpMode) return m_Tcp.IsConnected();
  for (int i = 0; i < m_iStarted; ++i)
    if (m_vUdp[i]->IsConnected()) return true;
  return false;
}

// With no link started this is true in UDP mode. Over TCP, an error of any kind counts as a loss.
bool CNNetChatLink::IsAllLost() const {
  if (!m_bUdpMode) return m_Tcp.GetError() != CNNet2Tcp::ERR_NONE;
  for (int i = 0; i < m_iStarted; ++i)
    if (m_vUdp[i]->GetState() == CNNet2Udp::STATE_OK) return false;
  return true;
}

void CNNetChatLink::Reset() {
  for (int i = 0; i < m_iStarted; ++i) m_vUdp[i]->Reset();
  m_iStarted = 0;
  m_Tcp.CloseAll();
}

// Unlike Reset, this ends every link, started or not. It can run twice, once from a failed Create
// and again from the destructor.
void CNNetChatLink::Term() {
  for (auto& pUdp : m_vUdp) pUdp->Term();
  m_Tcp.Close();
}

}  // namespace qvk
