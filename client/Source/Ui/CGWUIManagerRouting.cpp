// The operations through which the rest of the client shows, hides and
// fills the play screen's windows.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWBase.h"
#include "CGWCarryFrame.h"
#include "CGWCharaTitleUserNameEditFrame.h"
#include "CGWChat.h"
#include "CGWChatFilterFrame.h"
#include "CGWChatRoomFrame.h"
#include "CGWChatWndManager.h"
#include "CGWMessageLog.h"
#include "CGWMiniMap.h"
#include "CGWPartyFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGWWndPosData.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CUIToggleMan.h"
#include "UserDataFiles.h"

#include <Dx8_CNKeyMapper.h>
#include <Dx8_CNKeyMapperManager.h>
#include <Gam_CNGameProperty.h>
#include <Sys_NFileFunc.h>

namespace {

// These three are indexes for the player option's GetInt, not option values.
constexpr int32_t kOptEnterChatMode = 2;
constexpr int32_t kOptEnableMsgLog = 13;
constexpr int32_t kOptWndOffInBtl = 16;
constexpr uint16_t kKeyMapperUI = 3;
constexpr uint32_t kKeyGroupUI = 1;
constexpr uint32_t kSeSelectFrame = 152;
// Where and how large a hidden chat window opens when text is put into it.
constexpr int kChatReopenX = 416, kChatReopenY = 400, kChatReopenW = 384, kChatReopenH = 100;
// Taken away in battle with "windows off", after the shortcut bar.
constexpr uint32_t kBattleHidden[] = {28, 27, 20, 2, 12, 31, 10, 49, 17, 9, 51, 25, 26, 76};
// Put back by ResetWindowPositions, before and after the HUD's own steps.
constexpr uint32_t kResetFirst[] = {kWndSysMenu, kWndTarget, kWndScut};
constexpr uint32_t kResetLast[] = {kWndMiniMap, kWndChat1};

bool IsVisible(const CGWBase* pWnd) {
  return pWnd != nullptr && (pWnd->GetStyle() & GWS_VISIBLE) != 0;
}

// A minimized window is visible by its style but does not count here. ShowLogout needs the
// difference.
bool IsShownNormally(const CGWBase* pWnd) {
  return IsVisible(pWnd) && (pWnd->GetStyle() & GWS_MINIMIZED) == 0;
}

const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr
             ? pContext->m_pActorManager->GetOwnActor()
             : nullptr;
}

}  // namespace

// Does nothing when the window already has the wanted state, so repeated calls are harmless. A
// minimized window counts as visible, so showing it this way does not restore it.
void CGWUIManager::ShowSlot(uint32_t dwWindowId, bool bShow) {
  CGWBase* pWnd = GetPlayWindow(dwWindowId);
  if (pWnd == nullptr || IsVisible(pWnd) == bShow) return;
  pWnd->ShowWindow(bShow ? GW_SW_NORMAL : GW_SW_HIDE);
}

// Posts the close notification instead of hiding the window, leaving the closing to the window's
// own handling. A missing or hidden window gets no notification.
void CGWUIManager::CloseSlot(uint32_t dwWindowId) {
  CGWBase* pWnd = GetPlayWindow(dwWindowId);
  if (IsVisible(pWnd)) pWnd->PostNotify(pWnd, 1, 0, 0, 0, nullptr);
}

// ---- chat and message log ----

void CGWUIManager::SetMessageLogEnabled(bool bOn) {
  // Lines still waiting are written when the log goes from on to off, because Update stops calling
  // FlushFrame once the flag is cleared.
  if (m_bMessageLog && !bOn && m_pMessageLog != nullptr) m_pMessageLog->Flush(0);
  m_bMessageLog = bOn;
}

void CGWUIManager::AddChatLine(uint32_t dwChatType, uint32_t dwTypeMask, uint32_t dwFlags, uint32_t dwColor,
                               const char16_t* pszText) {
  // Without a chat manager the line is dropped altogether and does not reach the log file either.
  if (pszText == nullptr || m_pChatManager == nullptr) return;
  if (m_bMessageLog && m_pMessageLog != nullptr) m_pMessageLog->AddLine(pszText);
  m_pChatManager->AddLine(dwChatType, dwTypeMask, dwFlags, pszText, dwColor);
}

void CGWUIManager::AddChatMessage(const char16_t* pszText, uint32_t /*dwUnused*/, uint32_t dwMode,
                                  bool bWhisperTarget) {
  // The current chat window takes the text into its input (a whisper name
  // into its target) and the keys that asked for it act nowhere else this frame.
  const CGameContextCl* pContext = GetGameContext();
  qvk::CNKeyMapper* pKeys = pContext != nullptr && pContext->m_pKeyMapperMan != nullptr
                                ? pContext->m_pKeyMapperMan->GetKeyMapper(kKeyMapperUI)
                                : nullptr;
  // Done before the window is looked up, so the keys are used up even when no chat window can take
  // the text.
  if (pKeys != nullptr) pKeys->ResetByMask(kKeyGroupUI);
  CGWChat* pChat = m_pChatManager != nullptr ? m_pChatManager->GetWindow(m_pChatManager->GetCurrentNumber()) : nullptr;
  if (pChat == nullptr) return;
  // A hidden chat window comes back at its first place and size, whatever was saved.
  if (!IsVisible(pChat)) {
    // Only the position is set here, as the no-size flag makes the two zeros ignored; SetSize then
    // gives the measures.
    pChat->SetWindowPos(kChatReopenX, kChatReopenY, 0, 0, GW_SWP_NOSIZE);
    pChat->SetSize(kChatReopenW, kChatReopenH);
    pChat->ShowWindow(GW_SW_NORMAL);
  }
  // Activated first: putting the text in then moves the focus into its input line.
  if (m_pUISystem != nullptr) m_pUISystem->ActivateWindow(pChat);
  // Only modes above kModeCommands are set. For a lower one the window keeps the mode the player
  // last chose.
  if (dwMode > CGWChat::kModeCommands) pChat->SetMode(static_cast<int>(dwMode));
  if (bWhisperTarget)
    pChat->SetTarget(pszText);
  else
    pChat->SetInputText(pszText);
}

// Returns false only when the window does not exist. An editor that is already open is not shown
// again, but takes the new name and words.
bool CGWUIManager::OpenTitleNameEdit(const std::u16string& name, uint32_t dwWord1, uint32_t dwWord2) {
  auto* pEdit = static_cast<CGWCharaTitleUserNameEditFrame*>(GetPlayWindow(kWndTitleNameEdit));
  if (pEdit == nullptr) return false;
  if (!IsVisible(pEdit)) pEdit->ShowWindow(GW_SW_NORMAL);
  pEdit->Open(name, dwWord1, dwWord2);
  return true;
}

// The argument is the reverse of the method's name: true lets the windows move, so the manager
// gets SetLocked(false).
void CGWUIManager::SetChatWindowsLocked(bool bMovable) {
  if (m_pChatManager != nullptr) m_pChatManager->SetLocked(!bMovable);
}

// Needs the context, the player's options, the character data and the message log; if one is
// missing, nothing is applied, not even in part.
void CGWUIManager::LoadUserSettings() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pPlayerOption == nullptr || pContext->m_pMyCharaData == nullptr)
    return;
  if (m_pMessageLog == nullptr) return;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  // The directory has to exist before the log can write its file there, and the path is set before
  // the log is switched on, so no line goes to an earlier path.
  qvk::NCreateDirectory(MakeUserDataPath(own, "chatlog").c_str(), false);
  m_pMessageLog->SetPath(MakeUserDataPath(own, "chatlog/chatlog.txt").c_str());
  SetMessageLogEnabled(pContext->m_pPlayerOption->GetInt(kOptEnableMsgLog) != 0);
  if (m_pUISystem != nullptr) m_pUISystem->m_bFocusNoQuery = pContext->m_pPlayerOption->GetInt(kOptEnterChatMode) != 0;
  RefreshOptionPages();
  if (auto* pFilter = dynamic_cast<CGWChatFilterFrame*>(GetPlayWindow(kWndChatFilter))) pFilter->RefreshAll();
}

// ---- status displays and HUD ----

void CGWUIManager::SetStatusInfoType(uint32_t dwType) {
  // The type is stored even when it is neither 0 nor 1, but then no window changes. With 2, both
  // displays stay as they are and the toggle below works on the bar, as for every type other than
  // 0.
  m_nStatusInfoType = dwType;
  if (dwType > 1) return;
  ShowSlot(kWndStatusBox, dwType == 0);
  ShowSlot(kWndStatusBar, dwType == 1);
}

void CGWUIManager::ToggleStatusInfo(bool bShow, bool bToggle) {
  CGWBase* pWnd = GetPlayWindow(m_nStatusInfoType == 0 ? kWndStatusBox : kWndStatusBar);
  if (pWnd == nullptr || m_pUISystem == nullptr) return;
  // With bToggle set, the passed bShow is overwritten by the opposite of the present state.
  if (bToggle) bShow = !IsVisible(pWnd);
  if (bShow) {
    m_pUISystem->PlayUISound6();
    pWnd->ShowWindow(GW_SW_NORMAL);
  } else {
    m_pUISystem->PlayUISound7();
    pWnd->ShowWindow(GW_SW_HIDE);
  }
}

// The silent counterpart of ToggleStatusInfo: same choice of window, but no sound and no toggling.
void CGWUIManager::ShowStatusInfo(bool bShow) {
  if (CGWBase* pWnd = GetPlayWindow(m_nStatusInfoType == 0 ? kWndStatusBox : kWndStatusBar))
    pWnd->ShowWindow(bShow ? GW_SW_NORMAL : GW_SW_HIDE);
}

// Copies the field view's place and size into the UI metrics for the centre area. It works on the
// context's UI system and not on m_pUISystem, so it needs the context to be filled.
void CGWUIManager::SyncFieldView() {
  const CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || pContext->m_pUISystem == nullptr || pContext->m_pMyCharaData == nullptr) return;
  const CMyCharaDataCl& own = *pContext->m_pMyCharaData;
  CGWUISystem& ui = *pContext->m_pUISystem;
  ui.SetMetric(GWM_CENTER_X, own.m_nViewX);
  ui.SetMetric(GWM_CENTER_Y, own.m_nViewY);
  ui.SetMetric(GWM_CENTER_W, own.m_nViewWidth);
  ui.SetMetric(GWM_CENTER_H, own.m_nViewHeight);
}

// The order matters: the status type returns to 0 first, so that the box is the display in use
// when its place is restored, and the mini map is shown and put in mode 1 before the last loop
// restores its place.
void CGWUIManager::ResetWindowPositions() {
  if (m_pWndPosData == nullptr) return;
  for (uint32_t dwId : kResetFirst) m_pWndPosData->RestoreDefault(dwId);
  SetStatusInfoType(0);
  m_pWndPosData->RestoreDefault(kWndStatusBox);
  ShowSlot(kWndMiniMap, true);
  if (CGWMiniMap* pMap = GetMiniMap()) pMap->SetMode(1);
  for (uint32_t dwId : kResetLast) m_pWndPosData->RestoreDefault(dwId);
}

void CGWUIManager::ShowMiniMap(bool bShow) {
  CGWBase* pMap = GetPlayWindow(kWndMiniMap);
  // Compares with the remembered request, not with the window's style, so a second hide cannot
  // overwrite the saved state with "hidden".
  if (bShow == m_bMiniMapShown || pMap == nullptr) return;
  if (bShow) {
    // The saved value is 1 for visible, 0 for hidden and -1 for nothing saved. A minimized map is
    // saved as 1 with the minimized flag and comes back minimized. A map the player had hidden is
    // saved as 0 and stays hidden, though m_bMiniMapShown becomes true.
    if (m_nMiniMapSaved != 0) pMap->ShowWindow(m_bMiniMapSavedMin ? GW_SW_MINIMIZE : GW_SW_NORMAL);
    m_bMiniMapShown = true;
    m_nMiniMapSaved = -1;
    return;
  }
  if (IsVisible(pMap)) {
    m_nMiniMapSaved = 1;
    m_bMiniMapSavedMin = (pMap->GetStyle() & GWS_MINIMIZED) != 0;
  } else {
    m_nMiniMapSaved = 0;
  }
  pMap->ShowWindow(GW_SW_HIDE);
  m_bMiniMapShown = false;
}

// ---- shortcut bars and battle ----

void CGWUIManager::ShowScutFrm(bool bShow) {
  if (CGWBase* pWnd = GetPlayWindow(kWndScut)) pWnd->ShowWindow(bShow ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWUIManager::ApplyToggleSettings(bool bRestore) {
  if (m_pCUIToggleMan == nullptr || m_pUISystem == nullptr) return;
  // The UI sound is switched off while many windows change at once, then set back to its former
  // value, so a player who had it off keeps it off.
  const bool bSound = m_pUISystem->m_bUISound;
  m_pUISystem->m_bUISound = false;
  if (bRestore) {
    m_pCUIToggleMan->RestoreAll();
  } else {
    // The shortcut bar is hidden in any case; the longer list follows only when the option is 1.
    // Hiding goes through the toggle manager, which is also the one that restores.
    m_pCUIToggleMan->HideWindow(kWndScut);
    const CGameContextCl* pContext = GetGameContext();
    if (pContext != nullptr && pContext->m_pPlayerOption != nullptr &&
        pContext->m_pPlayerOption->GetInt(kOptWndOffInBtl) == 1)
      for (uint32_t dwId : kBattleHidden) m_pCUIToggleMan->HideWindow(dwId);
  }
  m_pUISystem->m_bUISound = bSound;
}

// ---- party, lot and the field frames ----

void CGWUIManager::ShowPartyWnd(bool bShow) {
  if (!bShow) {
    CloseSlot(kWndParty);
    return;
  }
  // Shown for the party's news: its state, never the create view that
  // the player's own opening offers.
  ShowSlot(kWndParty, true);
  // Comes after the showing and runs even when the frame was already open, so the news is taken in
  // either way.
  UpdatePartyWindows();
}

void CGWUIManager::CheckOwnCharaChanged(bool bForce) {
  // A new own character (or a forced check) lists the party's members anew.
  const CActorCl* pOwn = OwnActor();
  const uint64_t uId = pOwn != nullptr ? pOwn->m_qwUid : 0;
  if (pOwn != nullptr && (bForce || uId != m_uOwnCharaId))
    if (auto* pParty = static_cast<CGWPartyFrame*>(GetPlayWindow(kWndParty))) pParty->Update();
  // Stored as 0 while there is no own actor. The sequence 7, 0, 7 therefore lists the members
  // again when the same character returns.
  m_uOwnCharaId = uId;
}

void CGWUIManager::ShowLotItemFrm(bool bShow, bool /*bToggle*/) {
  // Tested first so that no opening sound is heard for a window that does not exist.
  if (GetPlayWindow(kWndLotItem) == nullptr) return;
  if (!bShow) {
    CloseSlot(kWndLotItem);
    return;
  }
  if (m_pUISystem != nullptr) m_pUISystem->PlayUISound6();
  ShowSlot(kWndLotItem, true);
}

void CGWUIManager::ShowReturnHome(bool bShow) {
  ShowSlot(kWndReturnHome, bShow);
}

void CGWUIManager::ShowCarryFrm(bool bShow, const char16_t* pszPartner, int nRole) {
  auto* pCarry = static_cast<CGWCarryFrame*>(GetPlayWindow(kWndCarry));
  // The texts go in before the frame appears. With no partner name the frame is still shown and
  // keeps its earlier texts.
  if (pCarry != nullptr && bShow && pszPartner != nullptr) pCarry->SetCarryTexts(pszPartner, nRole);
  ShowSlot(kWndCarry, bShow);
}

void CGWUIManager::ShowFollowFrm(bool bShow) {
  ShowSlot(kWndFollow, bShow);
}

void CGWUIManager::ShowSelectFrm(bool bShow) {
  CGWBase* pWnd = GetPlayWindow(kWndSelect);
  if (pWnd == nullptr) return;
  // Looked at before ShowSlot changes the state, so the sound comes only when the window really
  // opens and not on repeated calls.
  if (bShow && !IsVisible(pWnd))
    if (CGameSoundCl* pSound = GetGameSound()) pSound->PlaySe(kSeSelectFrame);
  ShowSlot(kWndSelect, bShow);
}

void CGWUIManager::ShowLogout(bool bShow) {
  CGWBase* pWnd = GetPlayWindow(kWndLogout);
  if (pWnd == nullptr) return;
  if (!bShow) {
    ShowSlot(kWndLogout, false);
    return;
  }
  // A minimized logout window passes this test and is restored below; ShowSlot would take it for
  // shown and leave it minimized.
  if (IsShownNormally(pWnd)) return;
  if (m_pUISystem != nullptr) m_pUISystem->PlayUISound6();
  pWnd->ShowWindow(GW_SW_NORMAL);
}

void CGWUIManager::ShowChatFilterFrm(bool bToggle, bool bShow) {
  CGWBase* pWnd = GetPlayWindow(kWndChatFilter);
  if (pWnd == nullptr) return;
  // A toggle ignores the passed bShow and takes the opposite of the present state; without
  // bToggle, bShow is used as given.
  if (bToggle) bShow = !IsVisible(pWnd);
  if (bShow && m_pUISystem != nullptr) m_pUISystem->PlayUISound6();
  ShowSlot(kWndChatFilter, bShow);
}

void CGWUIManager::ShowChatRoomFrm(bool bToggle, bool bShow) {
  auto* pFrame = dynamic_cast<CGWChatRoomFrame*>(GetPlayWindow(kWndChatRoom));
  if (pFrame == nullptr) return;
  if (bToggle) bShow = !IsVisible(pFrame);
  // The frame's own Open is called for showing and hiding alike, even when the state does not
  // change.
  pFrame->Open(bShow);
}

void CGWUIManager::SelectChatFilterTab(int nWindow) {
  if (auto* pFrame = dynamic_cast<CGWChatFilterFrame*>(GetPlayWindow(kWndChatFilter))) pFrame->SelectPage(nWindow);
}

void CGWUIManager::RefillChatWindow(int nNumber) {
  // A hidden chat window is passed over, so the call costs nothing for windows the player cannot
  // see.
  if (m_pChatManager != nullptr && m_pChatManager->IsWindowVisible(nNumber)) m_pChatManager->RefillWindow(nNumber);
}
