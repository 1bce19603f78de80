#include "CGWUIManager.h"

#include "CGWChatWndManager.h"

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
  if (m_pChatManager != nullptr) return true;
  LogLine(u"___ m_pChatManager() failure...");
  LogLine(u"UIManager::InitPlayMainで例外発生。");
  ReleasePlayMain();
  return false;
}

void CGWUIManager::ReleasePlayMain() {
  if (m_pChatManager != nullptr) m_pChatManager->DestroyWindows();
  delete m_pChatManager;
  m_pChatManager = nullptr;
  m_nState = 0;
}

void CGWUIManager::AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                               const char16_t* pszText) {
  if (pszText == nullptr || m_pChatManager == nullptr) return;
  m_pChatManager->AddLine(dwChatType, dwTypeMask, dwFlags, pszText, dwColor);
}
