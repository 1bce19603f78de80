// One of the three chat windows of the play screen: the chat log, the
// window's label, the chat mode with its kind, the input line and, in
// whisper mode, the whisper target's input. Enter hands the typed line to
// the line input of the game-server client (commands, or chat with the
// window's kind); the log shows every line the window's filter lets pass.
// Its frame, input bar, mode icons and buttons come from the skin "ui\chat.bcv".
#pragma once

#include "CGWBase.h"
#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWIconBtnCtrl.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"
#include "CGWUiSkinManager.h"

#include <cstdint>
#include <string>

class CGWChatWndManager;
class CGWMenu;
class CChatTypeFilter;
struct CGWIconBtnDrawInfo;

class CGWChat : public CGWBase {
 public:
  enum EMode : int { kModeCommands = 1, kModeSay = 2, kModeParty = 3, kModeWhisper = 4, kModeShout = 5, kModeCircle = 6 };
  static constexpr int kLogLines = 200;
  // Image sources of the skin: the mode icons (say, party, whisper, shout,
  // circle, pressed), the input bar, the buttons and the window's frame
  // (corners, edges, the bottom-right corner without the resize grip, the
  // ground), in the order of CGWNinePartIDs.
  enum EImage : uint32_t {
    kImgModeSay = 3600, kImgModePressed = 3605, kImgBarLeft = 3606, kImgBarName = 3607, kImgBarMiddle = 3608,
    kImgBarField = 3609, kImgBarRight = 3610, kImgClose = 3611, kImgNameMenu = 3612, kImgFilter = 3613,
    kImgFrameFirst = 3614, kImgFrameLast = 3623
  };
  // Menu command ids: modes 2..6, then these bases.
  enum EMenuBase : uint32_t { kCmdWindowBase = 32, kCmdWhisperBase = 64, kCmdFriendBase = 96, kCmdNoFriend = 126 };
  static constexpr uint32_t kLabelActiveColor = 0xFFFFFFFF, kLabelColor = 0xFFC4C4C4;

  explicit CGWChat(CGWChatWndManager* pManager = nullptr) : m_pManager(pManager) {}
  ~CGWChat() override = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnUpdate() override;
  int OnActivate(bool active) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnShowWindow(int cmd, int previousState) override;
  int OnNcContextMenu(uint32_t modifiers, int x, int y) override;
  // The skin's frame over the whole window, the resize grip while the
  // windows are not locked; the base background without the frame parts.
  int DrawSkinBackground(CGWDrawContext* ctx) override;

  void SetChatWindowNumber(int n);
  int GetChatWindowNumber() const { return m_nNumber; }
  void SetMode(int nMode);
  int GetMode() const { return m_nMode; }
  int GetChatKind() const { return m_nKind; }
  void CycleMode();
  bool IsModeOffered(int nMode) const;
  void SetTarget(const char16_t* pszName);
  void SetInputText(const char16_t* pszText);
  // The completion of the message input (the chat commands' names).
  void SetCompletion(const qvk::TNref_ptr<qvk::CNTextComplement>& completion) { m_Input.SetComplement(completion); }
  // The line unless the filter hides its chat type in this window.
  void AddLine(uint32_t dwChatType, uint32_t dwColor, const char16_t* pszText, uint32_t dwFlags);
  void ClearLines() { m_Log.Clear(); }
  // Enter in the message input.
  void Submit();
  // The recall keys: 1 an older typed line, -1 a newer one.
  void Recall(int nStep);
  // The recall keys in the name input: 1 the next whisper name, -1 the previous one, wrapping.
  void StepWhisperName(int nStep);
  // A command of the mode, window, whisper-name or friend menu; c the menu's flags.
  void RunMenuCommand(uint32_t dwId, uintptr_t c);
  // Into the lower right corner of the own character's view, 340 x 170.
  void Dock();
  void SaveRect();
  void RestoreRect();
  // The menus as they would be shown (filled into an empty menu).
  void FillModeMenu(CGWMenu& menu) const;
  // The friend submenus need their own menus, kept alive by the caller.
  void FillWhisperMenu(CGWMenu& menu, CGWMenu (&friends)[3]) const;
  int GetWhisperIndex() const { return m_nWhisperIndex; }

  CGWMsgTextListCtrl& GetLog() { return m_Log; }
  CGWEditCtrl& GetInput() { return m_Input; }
  CGWEditCtrl& GetNameInput() { return m_NameInput; }
  CGWButtonCtrl& GetCloseButton() { return m_CloseBtn; }
  CGWButtonCtrl& GetNameMenuButton() { return m_NameMenuBtn; }
  CGWButtonCtrl& GetFilterButton() { return m_FilterBtn; }
  CGWIconBtnCtrl& GetModeButton() { return m_ModeBtn; }
  CGWStaticText& GetLabel() { return m_Label; }
  CGWStaticText& GetImeLabel() { return m_ImeLabel; }
  // The image the mode button shows now.
  uint32_t ModeImage() const;

 private:
  bool CreateControls();
  void Layout();
  void LayoutTop();
  void OnButton(CGWBase* pButton);
  void DrawInputBar(CGWDrawContext* ctx);
  void DrawButton(CGWDrawContext* ctx, CGWBase* pButton);
  bool DrawModeButton(CGWDrawContext* ctx, const CGWIconBtnDrawInfo* pInfo);
  void TrackMenu(CGWMenu& menu, CGWBase* pAt);
  static bool IsHidden(int nNumber, uint32_t dwChatType);

  CGWChatWndManager* m_pManager;
  CGWEditCtrl m_Input;
  CGWEditCtrl m_NameInput;
  CGWMsgTextListCtrl m_Log;
  CGWStaticText m_Label;
  CGWButtonCtrl m_CloseBtn;
  CGWButtonCtrl m_NameMenuBtn;
  CGWStaticText m_ImeLabel;
  CGWIconBtnCtrl m_ModeBtn;
  CGWButtonCtrl m_FilterBtn;
  CGWUiSkinManager m_Skin;
  int m_nMode = kModeCommands;
  int m_nKind = 1;
  int m_nNumber = 1;
  int m_nTypedIndex = -1;
  int m_nWhisperIndex = -1;
  RECT m_rcSaved{};
  bool m_bSavedVisible = false;
};
