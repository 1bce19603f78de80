// The chat-window manager of the play screen: the three chat windows
// (window ids 46 to 48), the last 100 lines of the client, oldest first,
// handed to every visible chat window as they come, and the ring of lines
// the player typed for recall, the recent whisper names, the face chat of
// the windows, and their locked place.
#pragma once

#include "CGWBroadCastMsgFrame.h"
#include "Chat/CFaceChatManager.h"

#include <Sys_TNref_ptr.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGWChat;
class CGWMenu;
class CGWUISystem;
class CNameHistory;

namespace qvk {
class CNTextComplement;
}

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
  static constexpr size_t kTypedMax = 30;
  static constexpr size_t kWhisperMax = 10;
  static constexpr uint32_t kFirstWindowId = 46;
  static constexpr int kWindows = 3;
  static constexpr uint32_t kBroadcastType = 9;
  static constexpr int kStripX = 208, kStripY = 100, kStripW = 384, kStripH = 18;
  static constexpr uint32_t kStripStyle = 0x40200002;

  CGWChatWndManager();
  ~CGWChatWndManager();
  CGWChatWndManager(const CGWChatWndManager&) = delete;
  CGWChatWndManager& operator=(const CGWChatWndManager&) = delete;

  // Chat window 1 shown, 2 and 3 hidden, each in say mode; false when one
  // cannot be made.
  bool CreateWindows(CGWUISystem* pUI);
  // Destroys the windows and deletes every history line (leaving the play screen).
  void DestroyWindows();
  // Adds the line to every visible window (each applies its filter) and to
  // the history; the oldest goes first when 100 are held. The type mask is
  // the windows' filter word, not kept.
  void AddLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, const char16_t* pszText,
               uint32_t dwColor);
  void RefillWindow(int nNumber);
  // Toggling or showing; hiding only while two or more are visible.
  void ShowWindow(int nNumber, bool bToggle, bool bShow);
  int CountVisible() const;
  bool IsWindowVisible(int nNumber) const;
  CGWChat* GetWindow(int nNumber) const;
  // The current chat window (the last activated), or the first visible one.
  CGWChat* GetCurrentWindow() const;
  void SetCurrent(CGWChat* pWnd);
  // The number of the current chat window, shown or not.
  int GetCurrentNumber() const { return m_nCurrent; }
  // The chat window the UI system holds active, or null.
  CGWChat* GetActiveWindow() const;
  // Locked: every window remembers its place and docks, only the current one
  // shows; unlocked: each goes back, and a visible one is refilled. Nothing
  // happens when the state does not change.
  void SetLocked(bool bLocked);
  void RedockWindows();
  // The view moved or changed its size: docked windows follow it.
  void RefreshWindows();
  // A menu of the chat windows at (x, y) for pWnd, command = number + base:
  // checked when visible, also disabled when it is the only visible one.
  void TrackWindowMenu(CGWChat* pWnd, int x, int y, uint32_t dwBase);
  void FillWindowMenu(CGWMenu& menu, uint32_t dwBase) const;

  // Recent whisper names, 0 the newest; null outside the ring.
  const char16_t* GetWhisperName(size_t i) const;
  size_t GetWhisperCount() const { return m_Whisper.size(); }
  // The ring from the names that whispered to us and that we whispered to,
  // newest first by the time of their last line, each name once, ten steps at most.
  void RebuildWhisperNames(const CNameHistory& partners, const CNameHistory& targets);
  CFaceChatManager& GetFaceChat() { return m_FaceChat; }

  // Typed lines, 0 the newest; null outside the ring.
  const char16_t* GetTypedLine(size_t i) const;
  size_t GetTypedCount() const { return m_uTypedCount; }
  void AddTypedLine(const char16_t* pszText);
  // A sent line joins the ring unless it equals the newest.
  void RememberTyped(const std::u16string& line);
  // One step through the ring from *pIndex (-1: none; +1 older, -1 newer,
  // kept inside it): the line to show, empty below the newest.
  std::u16string RecallTyped(int* pIndex, int nStep) const;

  const std::deque<t_Line>& GetHistory() const { return m_History; }
  CGWBroadCastMsgFrame& GetStrip() { return m_Strip; }

  // The input lines' shared completion: kept and handed to every chat
  // window's message input, also to the windows made later.
  void SetCompletion(const qvk::TNref_ptr<qvk::CNTextComplement>& completion);
  const qvk::TNref_ptr<qvk::CNTextComplement>& GetCompletion() const { return m_pCompletion; }

 private:
  std::map<int, std::unique_ptr<CGWChat>> m_Windows;
  int m_nCurrent = 1;
  bool m_bLocked = false;
  std::array<std::u16string, kTypedMax> m_Typed;
  size_t m_uTypedOldest = 0;
  size_t m_uTypedCount = 0;
  std::deque<t_Line> m_History;
  std::vector<std::u16string> m_Whisper;
  CGWBroadCastMsgFrame m_Strip;
  CFaceChatManager m_FaceChat;
  qvk::TNref_ptr<qvk::CNTextComplement> m_pCompletion;
};
