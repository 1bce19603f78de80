// The owner of the play screen's windows, reached through the game context.
// Of its windows and managers only the chat-window manager and the message
// log are built yet: they exist from the play screen's build to its release,
// every chat and system line goes to the chat-window manager and, while
// logging is on, to the message log.
#pragma once

#include <cstdint>
#include <vector>

class CActorCl;
class CAnimCursorManager;
class CGWBase;
class CGWChatWndManager;
class CGWMenu;
class CGWMessageLog;
class CGWUISystem;

class CGWUIManager {
 public:
  CGWUIManager() = default;
  CGWUIManager(const CGWUIManager&) = delete;
  CGWUIManager& operator=(const CGWUIManager&) = delete;
  virtual ~CGWUIManager() { ReleasePlayMain(); }

  // Gives the UI system its desktop, a screen window over the whole screen
  // that lets input pass, and the cursor manager; true when it has one
  // already, false for a null UI system.
  bool Init(CGWUISystem* pUI, CAnimCursorManager* pCursor);
  // Builds the play screen (a screen built before is released first): state 1,
  // the chat-window manager and the message log. False, with the log lines,
  // when that fails; what was made is released again.
  bool InitPlayMain();
  // Deletes what the play screen holds (the chat history with it); state 0.
  // Safe to run more than once.
  void ReleasePlayMain();

  // Hands a line to the message log while logging is on, then to the
  // chat-window manager; nothing for a null text or while there is no play
  // screen.
  void AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                   const char16_t* pszText);

  // Turning logging off writes out what the message log holds first.
  void SetMessageLogEnabled(bool bOn);
  bool IsMessageLogEnabled() const { return m_bMessageLog; }

  // Appends the window menu: a submenu "ウィンドウ" (command 32767) listing each
  // play-screen window that exists among the top-level windows of the menu's UI
  // system, checked while it is shown and not minimised.
  void BuildWindowMenu(CGWMenu* pMenu);
  // A window-menu choice: the window of the command, found among the top-level
  // windows of the sender's UI system, is closed when shown and not minimised,
  // else shown; 1, or 0 when no such window exists.
  int OnWindowMenuCommand(uint32_t dwCommand, CGWBase* pSender);

  // The own character's play area {x, y, width, height} becomes the UI
  // system's centring area, where windows and menus are placed.
  void SyncFieldView();

  // Commands of the actor pick menu: one a listed actor, from the first.
  static constexpr uint32_t kPickFirst = 30000;
  static constexpr uint32_t kPickEnd = 31000;
  // With two or more actors under the pointer (the own actor among them):
  // a popup menu of their names (the own one checked, hidden and nameless
  // ones left out) at the first actor's screen point + (16, -64), or at the
  // play area's centre when that point is outside it.
  void OpenActorPickMenu(const std::vector<CActorCl*>& actors);
  // A pick menu command: the actor listed for it is picked.
  void OnActorPickCommand(uint32_t dwCommand);
  // The own actor picked asks the server to check it (198) unless a move
  // request is under way; another known actor becomes the target (78).
  void OnActorPicked(uint64_t qwId);
  // Commands of the player menu: cancel, then one a command the server may
  // allow on the checked player.
  static constexpr uint32_t kActorMenuCancel = 20000;
  static constexpr uint32_t kActorMenuLast = 20017;
  // The server's answer to an actor check: with the own actor out of battle
  // and a mask, the player menu of the actor opens beside it (listing the
  // commands of the mask), or a command whose bit alone is the mask runs at
  // once. The actor and the value are remembered for the command.
  void OpenActorMenu(uint64_t qwId, uint32_t dwMask, uint32_t dwValue);
  // A player-menu command (any ends the menu) on the remembered actor, when
  // the own actor knows it: the player actions send 200 with the menu's
  // value, friend registration 283. Whisper, party invitation and character
  // information wait for the chat window, the party manager and the
  // character-information window, which do not exist yet.
  void ExecActorMenuCommand(uint32_t dwCommand);
  // An actor that leaves, hides or fades away takes its player menu with it:
  // when the id is not 0 and is the menu's actor, the UI system's popup menu
  // closes and the menu's actor is forgotten.
  void CloseActorMenu(uint64_t qwId);

  // The invitation box (window 77): shown, a yes/no box under the desktop
  // with the caption and text that keeps the invitation's id; false when it
  // is open already or cannot be made. Hidden, the box of that id closes.
  static constexpr uint32_t kInvitationBoxId = 77;
  bool ShowInvitationBox(bool bShow, uint32_t dwId, const char16_t* pszCaption, const char16_t* pszText);
  bool IsInvitationBoxOpen() const;

  // Follows the own character's id (0 without an own actor). A new own
  // character, or any with bForce, is when the party window lists its
  // members anew; there is no party window yet, so only the id is kept.
  void CheckOwnCharaChanged(bool bForce);
  // The own character's id last seen by CheckOwnCharaChanged.
  uint64_t GetOwnCharaId() const { return m_qwOwnCharaId; }

  // Null before InitPlayMain and after ReleasePlayMain.
  CGWChatWndManager* GetChatManager() const { return m_pChatManager; }
  CGWMessageLog* GetMessageLog() const { return m_pMessageLog; }
  // 1 while the play screen exists, else 0.
  int32_t GetState() const { return m_nState; }

 private:
  // Logs the failing step's line (when it has one) and the end of the build,
  // releases what was made; false.
  bool FailPlayMain(const char16_t* pszLine);

  int32_t m_nState = 0;
  CGWChatWndManager* m_pChatManager = nullptr;
  CGWMessageLog* m_pMessageLog = nullptr;
  bool m_bMessageLog = false;
  std::vector<uint64_t> m_PickIds;  // of the pick menu, by command
  uint64_t m_qwOwnCharaId = 0;

 public:
  // The actor of the open player menu (0: none) and the menu's value.
  uint64_t m_uMenuActorId = 0;
  uint32_t m_uMenuActorValue = 0;
};
