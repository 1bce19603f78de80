#include "CGWUIManager.h"

#include "CGWChatWndManager.h"
#include "CGWMessageLog.h"

#include <Sys_ExLogFile.h>

#include <new>

namespace {

void LogLine(const char16_t* pszLine) {
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog()) pLog->PrintfW(u"%s", pszLine);
}

}  // namespace

bool CGWUIManager::InitPlayMain() {
  ReleasePlayMain();
  m_nState = 1;
  m_pChatManager = new (std::nothrow) CGWChatWndManager;
  if (m_pChatManager == nullptr) return FailPlayMain(u"___ m_pChatManager() failure...");
  m_pMessageLog = new (std::nothrow) CGWMessageLog;
  if (m_pMessageLog == nullptr) return FailPlayMain(nullptr);
  return true;
}

bool CGWUIManager::FailPlayMain(const char16_t* pszLine) {
  if (pszLine != nullptr) LogLine(pszLine);
  LogLine(u"UIManager::InitPlayMainで例外発生。");
  ReleasePlayMain();
  return false;
}

void CGWUIManager::ReleasePlayMain() {
  if (m_pChatManager != nullptr) m_pChatManager->DestroyWindows();
  delete m_pChatManager;
  m_pChatManager = nullptr;
  delete m_pMessageLog;
  m_pMessageLog = nullptr;
  m_nState = 0;
}

void CGWUIManager::SetMessageLogEnabled(bool bOn) {
  if (m_bMessageLog && !bOn && m_pMessageLog != nullptr) m_pMessageLog->Flush(0);
  m_bMessageLog = bOn;
}

void CGWUIManager::AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                               const char16_t* pszText) {
  if (pszText == nullptr || m_pChatManager == nullptr) return;
  if (m_bMessageLog && m_pMessageLog != nullptr) m_pMessageLog->AddLine(pszText);
  m_pChatManager->AddLine(dwChatType, dwTypeMask, dwFlags, pszText, dwColor);
}
