// The owner of the play screen's windows, reached through the game context.
// It binds the UI system and its desktop at start-up, builds the play
// screen's windows from their table when play in the field begins and
// deletes them when it ends, runs the UI a frame at a time with the play
// screen's key commands, answers the drag-and-drop rules, opens the desktop's
// boxes and menus and routes the rest of the client's events to the windows.
#pragma once

#include "CGWBattleStatusList.h"
#include "CGWDrawContext.h"
#include "CGWMenu.h"
#include "CGWPlayWindows.h"

#include <win32.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CActorCl;
class CAnimCursorManager;
class CGWBase;
class CGWBtlEnemyListFrame;
class CGWBtlScutFrame;
class CGWCharaInfo;
class CGWSkillInfo;
class CGWChatWndManager;
class CGWFriendFrame;
class CGWMessageLog;
class CGWMiniMap;
class CGWPenInfo;
class CGWInventoryFrame;
class CGWItemInfoFrame;
class CItemRecordCl;
class CGWCookingFrame;
class CGWRepair;
class CGWRefine;
class CGWElementalRefine;
class CGWSelectFrame;
class CGWShopFrame;
class CGWGrowthCreatorMainFrame;
class CGWGrowthItemInfoFrame;
class CGWGrowthTransferFrame;
class CGWBankFrame;
class CGWTradeFrame;
struct t_ItemKey;
struct t_RankLook;
class CGWStatusInfo_TypeBar;
class CGWStatusInfo_TypeBox;
class CGWStatusWnd;
class CGWUISystem;
class CGWWndPosData;
class CInfoIconList;
class CUIToggleMan;
namespace qvk {
class CNKeyMapper;
}

class CGWUIManager {
 public:
  CGWUIManager() = default;
  CGWUIManager(const CGWUIManager&) = delete;
  CGWUIManager& operator=(const CGWUIManager&) = delete;
  virtual ~CGWUIManager() { Shutdown(); }

  // ---- life cycle ----
  // Binds the UI system and gives it the desktop (a CGWDesktop over the
  // screen) and the cursor manager; false for a null UI system or a desktop
  // that cannot be made. A UI system that has its desktop already is bound.
  bool Init(CGWUISystem* pUI, CAnimCursorManager* pCursor);
  // Builds the play screen from the window table: state 1, the message log,
  // the toggle list, the window positions, then every window in its order.
  // A failing step logs its line, everything made is released, false.
  bool InitPlayMain();
  // Closes the boxes, destroys and deletes every window and companion in
  // their order; state 0. Safe to run more than once.
  void ReleasePlayMain();
  // ReleasePlayMain, then the UI system terminated and let go.
  void Shutdown();
  // Closes the open popup menu and writes out the message log.
  void ClosePopupsAndFlushLog();

  // ---- frame (CGWUIManagerFrame.cpp) ----
  static constexpr uint32_t kUpdateFailed = 0x80000000u;
  static constexpr uint32_t kUpdateTookInput = 0x1;
  static constexpr uint32_t kUpdateTextInput = 0x2;
  // The UI's input, the log and list updates, and in the field the play
  // screen's key commands; kUpdateFailed without UI system or on a failing
  // input pass, else the kUpdate* bits.
  uint32_t Update(qvk::CNKeyMapper* pKeys, bool bInputBlocked, bool bCommandsBlocked, uint8_t byFrameFlag);
  // The UI system draws while it is shown.
  void Draw(CGWDrawContext* pCtx, uint32_t dwValue);

  // ---- windows ----
  // The top-level window with that id, or null.
  CGWBase* FindWindow(uint32_t dwWindowId) const;
  // The window of a table slot (null before InitPlayMain, after
  // ReleasePlayMain and while its class is missing).
  CGWBase* GetPlayWindow(uint32_t dwWindowId) const;
  // Hidden: shown, activated, UI sound 6; shown: closed. The circle menu
  // goes through its own toggle.
  void ToggleWindowById(uint32_t dwWindowId);
  CGWFriendFrame* GetFriendFrm() const;  // in CGWFriendFrame.cpp
  // Opens the macro editor on the macro of that number; 0 hides it.
  void ShowMacroEditFrm(int nNumber);  // in CGWUIManagerMacro.cpp
  // Line 0-4 of the macro editor takes the text (after a 0x100000 drop).
  void SetMacroEditLineText(int nLine, const char16_t* pszText);  // in CGWUIManagerMacro.cpp
  CGWUISystem* GetUISystem() const { return m_pUISystem; }
  CGWChatWndManager* GetChatManager() const { return m_pChatManager; }
  CGWMessageLog* GetMessageLog() const { return m_pMessageLog; }
  CGWWndPosData* GetWndPosData() const { return m_pWndPosData; }
  CUIToggleMan* GetToggleMan() const { return m_pCUIToggleMan; }
  // This client never creates the coordinate list.
  CGWBase* GetCoordListFrm() const { return nullptr; }
  // 1 while the play screen exists, else 0.
  int32_t GetState() const { return m_nState; }

  // ---- the status and choice windows (CGWUIManagerStatus.cpp) ----
  CGWSelectFrame* GetSelectFrm() const;
  CGWStatusInfo_TypeBox* GetStatusInfoTypeBox() const;
  CGWStatusInfo_TypeBar* GetStatusInfoTypeBar() const;
  // The field view into the UI system, then the frames that keep to it: the
  // target frame in its top right corner, the system menu at its top left.
  void UpdateOwnCharaHud();
  // ---- notices, character information, the floor built (CGWUIManagerInfo.cpp) ----
  // A floor has been built: the status box shows the own values at once,
  // the character information closes, the mini map names the floor.
  void OnFloorConstructed();
  CInfoIconList* GetInfoIconMan() const { return m_pInfoIconMan; }
  CGWCharaInfo* GetCharaInfoFrm() const;
  // UI sound 9, then the notice of that kind (3 party invitation, 5 friend request ...).
  void ShowInfoIcon(uint32_t dwKind);
  void HideInfoIcon(uint32_t dwKind);
  // The loot lottery's notice (kind 4) on, with UI sound 9, or off.
  void ToggleInfoIcon(bool bShow);
  // Every notice whose window is open goes.
  void UpdateInfoIcons();
  // ---- the status window (CGWUIManagerStatusWnd.cpp) ----
  CGWStatusWnd* GetStatusWnd() const;
  // The own actor's title data and title text to the title page.
  void UpdateStatusName();
  void UpdateStatusFlag();
  bool IsStatusWndIdle() const;
  void ClearStatAllocation();
  void RefreshStatusSignboard();
  // ---- the HUD frames' places (CGWUIManagerHud.cpp) ----
  // Movable: the frame goes back to its remembered place; held: its place
  // is remembered and it keeps to the field view.
  void SetTargetFrameLocked(bool bMovable);
  void SetSystemMenuLocked(bool bMovable);
  // The target frame's and the system menu's places remembered as they stand.
  void ResetHudPositions();
  // One of the two (window id 8 or 14) remembered where it stands now.
  void RememberHudPlace(uint32_t dwWindowId);

  // ---- shop, bank and trade (CGWUIManagerTrade.cpp) ----
  CGWShopFrame* GetShopFrm() const;
  // ---- growth items (CGWUIManagerGrowth.cpp) ----
  CGWGrowthCreatorMainFrame* GetGrowthCreatorFrm() const;
  CGWGrowthItemInfoFrame* GetGrowthItemInfoFrm() const;
  CGWGrowthTransferFrame* GetGrowthTransferFrm() const;
  // A transfer the server asks about: the inventory shown; the window reset
  // and hidden while it shows another transfer; a hidden window takes the
  // id and shows when bShow (the giving side). False without the window.
  bool OpenGrowthTransfer(uint32_t dwTransferId, bool bShow);
  // A visible transfer window is reset and hidden.
  void CloseGrowthTransfer();
  CGWBankFrame* GetBankFrm() const;
  CGWTradeFrame* GetTradeFrm() const;
  // A trade the server asks for: another trade shown is emptied and hidden;
  // a hidden window is reset for this one, named and shown.
  void OpenTrade(uint32_t dwTradeId, const char16_t* pszOwn, const char16_t* pszPartner);
  void CloseTrade();
  bool BankAcceptsFromInventory(const t_ItemKey& key) const;

  // ---- drag and drop (CGWUIManagerDrop.cpp) ----
  static constexpr uint32_t kDropToInventory = 0x2;
  static constexpr uint32_t kDropEquip = 0x4;
  static constexpr uint32_t kDropToBank = 0x8;
  static constexpr uint32_t kDropToTrade = 0x10;
  static constexpr uint32_t kDropDestroy = 0x100;
  static constexpr uint32_t kDropShortcut = 0x200;
  static constexpr uint32_t kDropToField = 0x2000;
  static constexpr uint32_t kDropToDeck = 0x20000;
  static constexpr uint32_t kDropMacroLine = 0x100000;
  static constexpr uint32_t kDropTechTrash = 0x200000;
  static constexpr uint32_t kDropMaterial = 0x1000000;
  static constexpr uint32_t kDropGrowthTrade = 0x4000000;
  int32_t GetInventoryUtlDropTarget(const POINT* pPt, uint32_t dwSource) const;
  int32_t GetItemDropTarget(const POINT* pPt, uint32_t dwSource) const;
  int32_t GetTechDropTarget(const POINT* pPt, uint32_t dwSource) const;
  int32_t GetSkillDeckDropTarget(const POINT* pPt, uint32_t dwSource) const;
  int32_t GetEmoteDropTarget(const POINT* pPt, uint32_t dwSource) const;
  int32_t GetMacroDropTarget(const POINT* pPt, uint32_t dwSource) const;
  bool GetInventoryUtlDropAction(uint32_t dwSource, int32_t nTarget, const POINT* pPt, uint32_t* pAction,
                                 int32_t* pSlot) const;
  bool GetItemDropAction(const uint32_t* pItemKey, uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                         uint32_t* pAction, int32_t* pSlot) const;
  bool GetTechDropAction(uint32_t dwTechId, uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                         uint32_t* pAction, int32_t* pSlot) const;
  bool GetSkillDeckDropAction(uint32_t dwSource, int32_t nTarget, const POINT* pPt, uint32_t* pAction,
                              int32_t* pSlot) const;
  bool GetEmoteDropAction(uint32_t dwEmote, uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                          uint32_t* pAction, int32_t* pSlot) const;
  bool GetMacroDropAction(uint32_t dwMacro, uint32_t dwSource, int32_t nTarget, const POINT* pPt,
                          uint32_t* pAction, int32_t* pSlot) const;

  // ---- item windows (CGWUIManagerItems.cpp) ----
  static constexpr uint32_t kOwnItems = 0x2;
  static constexpr uint32_t kOwnMoney = 0x4;
  static constexpr uint32_t kOwnCooking = 0x10;
  static constexpr uint32_t kOwnRepair = 0x40;
  CGWInventoryFrame* GetInventoryFrm() const;
  CGWCookingFrame* GetCookingFrm() const;
  CGWRepair* GetRepairFrm() const;
  CGWRefine* GetRefineFrm() const;
  CGWElementalRefine* GetElmRefineFrm() const;
  // The own character's windows again from its data, by the flags of what changed.
  void UpdateOwnCharaWindows(const CActorCl* pActor, uint32_t dwFlags);
  CGWItemInfoFrame* GetItemInfoFrm() const;
  // The item information shows a recipe or an ingredient of the cooking window.
  void SetItemInfoCooking(uint32_t dwItemId, uint32_t dwIcon, int32_t nSource, int32_t nIndex);
  // An item's information: membership cards and growth items have windows
  // of their own, every other item (and card 40003) the item information.
  void ShowItemInfo(const CItemRecordCl* pItem, int32_t nSource, int32_t nIndex, uint32_t dwFlags);
  // The same with refine slot dwSlot opened below it.
  void SetItemInfoRefine(const CItemRecordCl* pItem, int32_t nSource, int32_t nIndex, uint32_t dwFlags,
                         uint32_t dwSlot);

  // ---- desktop menus and boxes (CGWUIManagerBoxes.cpp) ----
  // Appends the "ウィンドウ" submenu (command 32767) listing each existing
  // window of the window menu, checked while shown and not minimised.
  void BuildWindowMenu(CGWMenu* pMenu);
  // A window-menu choice: its window is closed when shown and not minimised,
  // else shown; false when no such window exists.
  bool OnWindowMenuCommand(uint32_t dwCommand, uint32_t dwUnused);
  // true: the quit box goes and the logout window shows (whether it exists);
  // false: the quit box opens (false when it cannot be made).
  bool ShowExitPrompt(bool bLogoutWindow);
  bool ShowCarryRequestBox(bool bShow, const char16_t* pszName);
  bool ShowTitleGiftBox(bool bShow, const char16_t* pszGiver, const char16_t* pszTitle);
  bool ShowInvitationBox(bool bShow, int32_t nRequest, const char16_t* pszCaption, const char16_t* pszText);
  bool IsInvitationBoxOpen() const;

  // ---- player and pick menus (CGWUIManagerActorMenu.cpp) ----
  static constexpr uint32_t kPickFirst = 30000;
  static constexpr uint32_t kPickEnd = 31000;
  static constexpr uint32_t kActorMenuCancel = 20000;
  static constexpr uint32_t kActorMenuLast = 20017;
  // The answer to an actor check (199): with the own actor out of battle
  // and a mask, the player menu of the allowed commands opens beside the
  // actor, or a direct command whose bit alone is the mask runs at once.
  void OpenActorMenu(uint64_t qwId, uint32_t dwMask, uint32_t dwValue);
  // A player-menu command (any ends the menu) on the remembered actor.
  void ExecActorMenuCommand(uint32_t dwCommand);
  void CloseActorMenu(uint64_t qwId);
  // Two or more actors under the pointer: a menu of their names.
  void OpenActorPickMenu(const std::vector<CActorCl*>& actors);
  // A pick-menu choice: the actor listed under that command is picked (the
  // popup posts one word of an item, so the ids stay here).
  void OnActorPickCommand(uint32_t dwCommand);
  // The own actor picked asks the server to check it (198) unless a move
  // request is under way; another known actor becomes the target (78).
  void OnActorPicked(uint64_t qwId);

  // ---- routing (CGWUIManagerRouting.cpp) ----
  void SetMessageLogEnabled(bool bOn);
  bool IsMessageLogEnabled() const { return m_bMessageLog; }
  void AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                   const char16_t* pszText);
  void AddChatMessage(const char16_t* pszText, uint32_t dwUnused, uint32_t dwMode, bool bWhisperTarget);
  // The title name entry for the character the server asks about; false
  // without the window.
  bool OpenTitleNameEdit(const std::u16string& name, uint32_t dwWord1, uint32_t dwWord2);
  // The chat window holding the focus turns to its next offered mode.
  void CycleChatMode();
  // Not movable: the chat windows dock into the view's corner (a battle);
  // movable: they go back to where the player left them.
  void SetChatWindowsLocked(bool bMovable);
  void LoadUserSettings();
  // The options frame's pages reloaded from the stores; their two battle
  // controls enabled or not (CGWUIManagerSystem.cpp).
  void RefreshOptionPages();
  void EnableOptionPages(bool bEnable);
  void SetStatusInfoType(uint32_t dwType);
  uint32_t GetStatusInfoType() const { return m_nStatusInfoType; }
  void ToggleStatusInfo(bool bShow, bool bToggle);
  void ShowStatusInfo(bool bShow);
  void SyncFieldView();
  void ResetWindowPositions();
  void ShowMiniMap(bool bShow);
  CGWMiniMap* GetMiniMap() const;  // in CGWUIManagerInfo.cpp
  // The mini map keeps its anchor corner at its mode's size.
  void RefreshMiniMap();
  void ShowScutFrm(bool bShow);
  void ShowBtlScutFrm(bool bShow);
  // The battle bar's switches (message 175, the own status flags) and its
  // auto-mode list (message 177).
  void RefreshBtlScutFrm();
  void RefreshBtlScutItems();
  // ---- skills (CGWUIManagerSkills.cpp) ----
  CGWBtlScutFrame* GetBtlScutFrm() const;
  CGWSkillInfo* GetSkillInfoFrm() const;
  // ---- the battle's panels and enemy list (CGWUIManagerBattle.cpp) ----
  CGWBtlEnemyListFrame* GetBtlEnemyListFrm() const;
  // Shown: the own target scrolled into view as well.
  void ShowBtlEnemyList(bool bToggle, bool bShow);
  // The enemy list's shown state as the player left it, shown again at the next battle start.
  void RememberBtlEnemyListShown();
  void RestoreBtlEnemyList();
  void ClearBtlEnemyList();
  // On the way into a battle: a panel for the own character, then one per other party member.
  void RebuildBattleStatus();
  // Every panel destroyed (the field comes back).
  void ClearBattleStatus();
  CGWBattleStatusList& GetBattleStatusList() { return m_BattleStatus; }
  void ShowPartyWnd(bool bShow);
  // ---- party (CGWUIManagerParty.cpp) ----
  // The party frame follows the party manager's state.
  void UpdatePartyWindows();
  void RefreshPartyWnd();
  // The invitation view names the inviter (null: nothing to name).
  void SetPartyName(const char16_t* pszName);
  void EnablePartyButtons(bool bEnable);
  // Show: a hidden ranks window is filled with the members' looks of the
  // rank data answer and shown; hide: a shown one is cleared and closed.
  void ShowPartyRanks(bool bShow, bool bEdit, const std::vector<t_RankLook>& looks);
  void CheckOwnCharaChanged(bool bForce);
  uint64_t GetOwnCharaId() const { return m_uOwnCharaId; }
  void ShowLotItemFrm(bool bShow, bool bToggle);
  void ShowReturnHome(bool bShow);
  void EnableReturnHome(bool bEnable);  // in CGWUIManagerInfo.cpp
  CGWPenInfo* GetPenInfoFrm() const;    // in CGWUIManagerInfo.cpp
  // Shows the quest window only while it holds a quest; hides it.
  void ShowPenInfo(bool bShow);
  // Closes the quest window when the own party no longer has a quest.
  void UpdatePenInfo();
  void ShowFollowFrm(bool bShow);
  // Texts set first when a partner name is given; nRole 1 carries.
  void ShowCarryFrm(bool bShow, const char16_t* pszPartner, int nRole);
  void ShowSelectFrm(bool bShow);
  void ShowLogout(bool bShow);
  void ShowChatFilterFrm(bool bToggle, bool bShow);
  // The chat room dialog: a new room, or the settings of the own room; closed with the password window.
  void ShowChatRoomFrm(bool bToggle, bool bShow);
  void SelectChatFilterTab(int nWindow);
  // Refills a visible chat window (1..3) from the chat history.
  void RefillChatWindow(int nNumber);
  void ApplyToggleSettings(bool bRestore);

  // The actor of the open player menu (0: none) and the menu's value.
  uint64_t m_uMenuActorId = 0;
  uint32_t m_uMenuActorValue = 0;

 private:
  // Makes one window of the table; false (with its line) when it fails.
  bool MakeWindow(size_t nIndex);
  // The steps the table leaves between its rows.
  bool MakeBetween(uint32_t dwAfterId);
  void DestroyWindows();
  void DeleteWindows();
  // Visible -> ShowWindow(0); hidden -> ShowWindow(1): the simple show and
  // hide of the routing table, with the window found by slot.
  void ShowSlot(uint32_t dwWindowId, bool bShow);
  void CloseSlot(uint32_t dwWindowId);
  bool OpenBox(uint32_t dwId, const char16_t* pszCaption, const std::u16string& text, uint64_t qwUser);
  void CloseBox(uint32_t dwId);
  void RunKeyCommands(qvk::CNKeyMapper* pKeys, bool bTextFocus);
  bool RunChainCommand(qvk::CNKeyMapper* pKeys);
  // Whisper mode to the last whisper partner, or the line that there is none.
  void ReplyToWhisper();
  void ToggleTableWindows(qvk::CNKeyMapper* pKeys);
  void ToggleStatusWindow();

  CGWUISystem* m_pUISystem = nullptr;
  int32_t m_nState = 0;
  bool m_bTextInputFocus = false;
  bool m_bMiniMapShown = true;
  int32_t m_nMiniMapSaved = -1;
  bool m_bMiniMapSavedMin = false;
  uint32_t m_nStatusInfoType = 0;
  CGWBase* m_apWindow[kPlayWindowCount] = {};
  std::optional<CGWMenu> m_WindowMenu;  // from InitPlayMain to ReleasePlayMain
  CGWWndPosData* m_pWndPosData = nullptr;
  CGWChatWndManager* m_pChatManager = nullptr;
  CUIToggleMan* m_pCUIToggleMan = nullptr;
  CInfoIconList* m_pInfoIconMan = nullptr;
  CGWMessageLog* m_pMessageLog = nullptr;
  bool m_bMessageLog = false;
  uint64_t m_uOwnCharaId = 0;
  std::vector<uint64_t> m_PickIds;  // of the pick menu, by command
  CGWBattleStatusList m_BattleStatus;
};
