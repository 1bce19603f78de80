/*
 * Owns the chat client and tracks which one is current. Create makes the client, a successful
 * Connect makes it current, and Pump then updates it while it is enabled. Close only disconnects,
 * so GetCurrent can still return the client afterwards, whereas CloseAll destroys it and resets
 * the index to -1.
 */
#include "CChatClientHolder.h"

#include <Cht_CNetChatCl.h>
#include <Sys_ExLogFile.h>

namespace {

void LogLine(const char16_t* pszText) {
  // The text is passed as an argument, so a percent sign in it is not read as a format.
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"%s", pszText);
}

}  // namespace

CChatClientHolder::CChatClientHolder() = default;

CChatClientHolder::~CChatClientHolder() {
  CloseAll();
}

bool CChatClientHolder::Create(int nParam) {
  m_nConnected = 0;
  if (nParam == 0) return true;
  // An exception while making or initialising the client ends like a failed Initialize: CloseAll
  // clears up and the caller gets false.
  try {
    m_Clients.clear();
    m_Clients.push_back(std::make_unique<qvk::CNNetChatCL>());
    qvk::t_NetChatInit init;
    init.m_iUdpLinks = nParam;
    if (m_Clients[0]->Initialize(init)) return true;
  } catch (...) {
  }
  CloseAll();
  return false;
}

bool CChatClientHolder::Connect(const qvk::t_NetChatServer* pServers, int nCount, uint32_t dwA,
                                uint32_t dwB) {
  m_nConnected = 0;
  // dwA is the low half and dwB the high half: 5 and 1 give 0x100000005. The cast must come before
  // the shift, which would not fit in 32 bits.
  const uint64_t qwOwnId = dwA | uint64_t{dwB} << 32;
  if (m_Clients.empty() || !m_Clients[0]->Connect(pServers, nCount, qwOwnId, qvk::CNNetChatCL::MODE_UDP)) {
    LogLine(u"チャットサーバーへ接続失敗");
    return false;
  }
  ++m_nConnected;
  LogLine(u"チャットサーバーへ接続成功");
  ResetCurrent();
  return true;
}

void CChatClientHolder::Pump() {
  for (const auto& pClient : m_Clients)
    if (pClient->IsEnable()) pClient->Update();
}

void CChatClientHolder::Close() {
  for (const auto& pClient : m_Clients) pClient->Disconnect();
  m_nConnected = 0;
}

void CChatClientHolder::CloseAll() {
  for (const auto& pClient : m_Clients) pClient->Terminate();
  m_Clients.clear();
  m_nConnected = 0;
  m_nCurrent = -1;
}

qvk::CNNetChatCL* CChatClientHolder::GetCurrent() const {
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_Clients.size())) return nullptr;
  return m_Clients[static_cast<size_t>(m_nCurrent)].get();
}

void CChatClientHolder::ResetCurrent() {
  m_nCurrent = m_Clients.empty() ? -1 : 0;
}
