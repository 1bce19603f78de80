// One of the three chat windows of the play screen: the chat log, the
// window's label, the chat mode with its kind, the input line and, in
// whisper mode, the whisper target's input. Enter hands the typed line to
// the line input of the game-server client (commands, or chat with the
// window's kind); the log shows every line the window's filter lets pass.
#pragma once

#include "CGWBase.h"
#include "CGWEditCtrl.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"

#include <cstdint>
#include <string>

class CGWChatWndManager;
class CChatTypeFilter;

class CGWChat : public CGWBase {
 public:
  enum EMode : int { kModeCommands = 1, kModeSay = 2, kModeParty = 3, kModeWhisper = 4, kModeShout = 5, kModeCircle = 6 };
  static constexpr int kLogLines = 200;

  explicit CGWChat(CGWChatWndManager* pManager = nullptr) : m_pManager(pManager) {}
  ~CGWChat() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;

  void SetChatWindowNumber(int n);
  int GetChatWindowNumber() const { return m_nNumber; }
  void SetMode(int nMode);
  int GetMode() const { return m_nMode; }
  int GetChatKind() const { return m_nKind; }
  void CycleMode();
  bool IsModeOffered(int nMode) const;
  void SetTarget(const char16_t* pszName);
  void SetInputText(const char16_t* pszText);
  // The line unless the filter hides its chat type in this window.
  void AddLine(uint32_t dwChatType, uint32_t dwColor, const char16_t* pszText, uint32_t dwFlags);
  void ClearLines() { m_Log.Clear(); }
  // Enter in the message input.
  void Submit();
  // The recall keys: 1 an older typed line, -1 a newer one.
  void Recall(int nStep);

  CGWMsgTextListCtrl& GetLog() { return m_Log; }
  CGWEditCtrl& GetInput() { return m_Input; }
  CGWEditCtrl& GetNameInput() { return m_NameInput; }

 private:
  void Layout();
  static bool IsHidden(int nNumber, uint32_t dwChatType);

  CGWChatWndManager* m_pManager;
  CGWEditCtrl m_Input;
  CGWEditCtrl m_NameInput;
  CGWMsgTextListCtrl m_Log;
  CGWStaticText m_Label;
  int m_nMode = kModeCommands;
  int m_nKind = 1;
  int m_nNumber = 1;
  int m_nTypedIndex = -1;
};
