// The chat window (1..3) a chat filter control works on.
#pragma once

#include <cstdint>

class IChatFilterSetting {
 public:
  uint32_t GetChatWindow() const { return m_dwChatWindow; }
  void SetChatWindow(uint32_t dwWindow) { m_dwChatWindow = dwWindow; }

 protected:
  uint32_t m_dwChatWindow = 1;
};
