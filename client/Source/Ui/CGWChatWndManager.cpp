#include "CGWChatWndManager.h"

void CGWChatWndManager::AddLine(uint32_t dwChatType, uint32_t /*dwTypeMask*/, uint32_t dwFlags,
                                const char16_t* pszText, uint32_t dwColor) {
  if (m_History.size() >= kHistoryMax) m_History.pop_front();
  m_History.push_back({dwChatType, dwColor, pszText ? pszText : u"", dwFlags});
}

void CGWChatWndManager::DestroyWindows() {
  m_History.clear();
}
