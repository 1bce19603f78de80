// The owner of the play screen's windows, reached through the game context.
// Of its windows and managers only the chat-window manager is built yet: it
// exists from the play screen's build to its release, and every chat and
// system line goes to it.
#pragma once

#include <cstdint>

class CGWChatWndManager;

class CGWUIManager {
 public:
  CGWUIManager() = default;
  CGWUIManager(const CGWUIManager&) = delete;
  CGWUIManager& operator=(const CGWUIManager&) = delete;
  virtual ~CGWUIManager() { ReleasePlayMain(); }

  // Builds the play screen (a screen built before is released first): state 1
  // and the chat-window manager. False, with the log lines, when that fails;
  // what was made is released again.
  bool InitPlayMain();
  // Deletes what the play screen holds (the chat history with it); state 0.
  // Safe to run more than once.
  void ReleasePlayMain();

  // Hands a line to the chat-window manager; nothing for a null text or
  // while there is no play screen.
  void AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                   const char16_t* pszText);

  // Null before InitPlayMain and after ReleasePlayMain.
  CGWChatWndManager* GetChatManager() const { return m_pChatManager; }
  // 1 while the play screen exists, else 0.
  int32_t GetState() const { return m_nState; }

 private:
  int32_t m_nState = 0;
  CGWChatWndManager* m_pChatManager = nullptr;
};
