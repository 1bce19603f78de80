// The chat-window manager of the play screen: every chat and system line of
// the client reaches it through the UI manager, and it keeps the last 100 of
// them, oldest first, for the chat windows to fill themselves from. The chat
// windows, the broadcast strip and the text rings are not built yet, so a
// line goes only into the history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

class CGWChatWndManager {
 public:
  // One line as the chat windows show it.
  struct t_Line {
    uint32_t dwChatType;
    uint32_t dwColor;  // ARGB
    std::u16string strText;
    uint32_t dwFlags;  // display flags, the windows' own

    bool operator==(const t_Line&) const = default;
  };

  static constexpr size_t kHistoryMax = 100;

  // Appends the line to the history; the oldest goes first when 100 are held.
  // The type mask is the windows' filter word, not kept.
  void AddLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, const char16_t* pszText,
               uint32_t dwColor);
  // Deletes every history line (leaving the play screen).
  void DestroyWindows();

  const std::deque<t_Line>& GetHistory() const { return m_History; }

 private:
  std::deque<t_Line> m_History;
};
