// One frame of the UI: input, the message log, and in the field the play
// screen's key commands; the UI's drawing.
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWBase.h"
#include "CGWChat.h"
#include "CGWChatWndManager.h"
#include "CGWEditCtrl.h"
#include "CGWGuildMenuFrame.h"
#include "CGWMessageLog.h"
#include "CGWMiniMap.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "Chat/CChatDataCl.h"
#include "CMyCharaDataCl.h"
#include "CZorvAppCl.h"
#include "MsgText.h"
#include "SysMsgOutput.h"

#include <Dx8_CNKeyMapper.h>

namespace {

// Key-map ids of the UI's key mapper.
enum EUiKey : uint16_t {
  // None of the ids handled in RunChainCommand or RunKeyCommands appears again in kKeyWindows
  // below, so a key has one meaning only.
  kKeyClose = 20,
  kKeyChatSlash = 22,
  kKeyStatusInfo = 25,
  kKeyScut = 27,
  kKeyHideUI = 30,
  kKeyStatusWnd = 32,
  kKeyLotItem = 33,
  kKeyLogout = 40,
  kKeyMiniMapView = 42,
  kKeyMiniMapFlag = 43,
  kKeyReply = 44,
  kKeyChatMode = 45,
  // Matched by an empty branch in RunChainCommand: the key does nothing itself, but the chain
  // still returns true, so the window table is skipped for that frame.
  kKeyNothing = 1,
};

// Key map -> the window it opens or closes.
struct KeyWindowRow {
  uint16_t wKey;
  uint32_t dwWindowId;
};
// Read by ToggleTableWindows once no chain key was pressed. The first row, for example, makes key
// 23 open or close window 1. A key that is also in the chain would never get here.
constexpr KeyWindowRow kKeyWindows[] = {{23, 1},  {24, 2},  {26, 8},  {28, 9},  {29, 10}, {31, 12},
                                        {34, 25}, {35, 27}, {36, 28}, {37, 29}, {38, 31}, {39, 14}};

// Bit 0x10 is in both masks: it reports the input as taken and also stops the key commands, while
// 0x4 alone is only reported and the commands still run.
constexpr uint32_t kInputTook = 0x4 | 0x8 | 0x10 | 0x40000000;
constexpr uint32_t kInputModal = 0x10;
// Chat modes of AddChatMessage.
constexpr uint32_t kChatModeSay = 1;
constexpr uint32_t kChatModeWhisper = 4;
constexpr int kChatTypeSystem = 14;
constexpr uint32_t kColourRefusal = 65;
constexpr uint32_t kNoReplyMessage = 1002;
constexpr uint32_t kClosable = 0x20000000;
constexpr int kEditControl = 5;
constexpr uint32_t kKeyGroupUI = 1;

// A missing mapper reads as "not pressed", so callers hand pKeys on without a test of their own.
bool Pressed(const qvk::CNKeyMapper* pKeys, uint16_t wKey) {
  return pKeys != nullptr && pKeys->GetKeyMapState(wKey)[1] != 0;
}

// Focus on an edit control is not enough; the control must also be in its editing state, otherwise
// the play keys keep working.
bool TextFocus(const CGWUISystem& ui) {
  CGWBase* pFocus = ui.GetFocus();
  if (pFocus == nullptr || pFocus->GetControlType() != kEditControl) return false;
  const auto* pEdit = dynamic_cast<const CGWEditCtrl*>(pFocus);
  return pEdit != nullptr && pEdit->IsEditing();
}

// Enter is read from the application's flag and not from the key mapper, so it has no id in
// EUiKey.
bool EnterPressed() {
  const CZorvAppCl* pApp = GetZorvApp();
  return pApp != nullptr && pApp->m_bEnterPressed != 0;
}

const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr
             ? pContext->m_pActorManager->GetOwnActor()
             : nullptr;
}

bool IsVisible(const CGWBase* pWnd) {
  return pWnd != nullptr && (pWnd->GetStyle() & GWS_VISIBLE) != 0;
}

// Posts notification 1 to the window itself instead of hiding it here, so the closing is left to
// the window's own handling. pWnd must not be null.
void PostClose(CGWBase* pWnd) {
  pWnd->PostNotify(pWnd, 1, 0, 0, 0, nullptr);
}

}  // namespace

// Runs one frame in a fixed order: log flush, notices, input, then key commands. bInputBlocked
// only reaches ProcessInput; bCommandsBlocked holds back RunKeyCommands as well.
uint32_t CGWUIManager::Update(qvk::CNKeyMapper* pKeys, bool bInputBlocked, bool bCommandsBlocked,
                              uint8_t byFrameFlag) {
  if (m_pUISystem == nullptr) return kUpdateFailed;
  if (m_pMessageLog != nullptr && m_bMessageLog) m_pMessageLog->FlushFrame();
  UpdateInfoIcons();
  // Taken before ProcessInput, which may move the focus. If Enter ends the editing there, this
  // frame still counts as typing and the same press does not open the chat line again.
  const bool bTextFocus = TextFocus(*m_pUISystem);
  if (Pressed(pKeys, kKeyHideUI)) m_pUISystem->m_bUIShown = !m_pUISystem->m_bUIShown;
  const uint32_t r = m_pUISystem->ProcessInput(pKeys, bInputBlocked || bCommandsBlocked, byFrameFlag);
  // A negative result, with the top bit set, means failure. It leaves before m_bTextInputFocus is
  // updated, so the focus of the last good frame stays remembered.
  if (static_cast<int32_t>(r) < 0) return kUpdateFailed;
  uint32_t dwResult = (r & kInputTook) != 0 ? kUpdateTookInput : 0;
  if ((r & kInputModal) == 0 && !bCommandsBlocked && m_nState == 1) RunKeyCommands(pKeys, bTextFocus);
  // Text input is reported for one frame longer than the focus lasts, because the value of the
  // previous frame counts too.
  if (bTextFocus || m_bTextInputFocus) dwResult |= kUpdateTextInput;
  // Must stay after RunKeyCommands, which compares this frame's focus with the previous one
  // through this member.
  m_bTextInputFocus = bTextFocus;
  return dwResult;
}

void CGWUIManager::Draw(CGWDrawContext* pCtx, uint32_t dwValue) {
  // Hiding the UI stops only the drawing here; Update goes on calling ProcessInput, so the same
  // key can bring it back.
  if (m_pUISystem != nullptr && m_pUISystem->m_bUIShown) m_pUISystem->Draw(pCtx, dwValue);
}

void CGWUIManager::RunKeyCommands(qvk::CNKeyMapper* pKeys, bool bTextFocus) {
  if (bTextFocus) {
    // Keys typed into the line act nowhere else.
    if (pKeys != nullptr) pKeys->ResetByMask(kKeyGroupUI);
  } else if (EnterPressed()) {
    // In the first frame after the editing ended, the previous focus is still remembered and Enter
    // is ignored, so the press that finished a line does not open a new one.
    if (!m_bTextInputFocus) AddChatMessage(nullptr, 0, kChatModeSay, false);
  } else if (Pressed(pKeys, kKeyChatSlash) && !m_bTextInputFocus) {
    AddChatMessage(u"/", 2, kChatModeSay, false);
  }
  // The table gets its turn only when the chain found no key, so one frame never runs commands of
  // both.
  if (!RunChainCommand(pKeys)) ToggleTableWindows(pKeys);
}

void CGWUIManager::ReplyToWhisper() {
  const CGameContextCl* pContext = GetGameContext();
  const std::u16string partner =
      pContext != nullptr && pContext->m_pChatData != nullptr ? pContext->m_pChatData->GetReplyTarget() : u"";
  // The partner is empty when there is no context, no chat data or no stored reply target; all
  // three give the same refusal message.
  if (partner.empty())
    PutSysMsgF(kChatTypeSystem, kColourRefusal, u"%s", GetMsgText(kNoReplyMessage).c_str());
  else
    AddChatMessage(partner.c_str(), 0, CGWChat::kModeWhisper, true);
}

void CGWUIManager::CycleChatMode() {
  if (CGWChat* pChat = m_pChatManager != nullptr ? m_pChatManager->GetActiveWindow() : nullptr) pChat->CycleMode();
}

// The first pressed key in this order wins and the rest wait. True means a chain key was pressed,
// even if its command found nothing to do.
bool CGWUIManager::RunChainCommand(qvk::CNKeyMapper* pKeys) {
  if (Pressed(pKeys, kKeyReply)) {
    ReplyToWhisper();
  } else if (Pressed(pKeys, kKeyChatMode)) {
    CycleChatMode();
  } else if (Pressed(pKeys, kKeyClose)) {
    CGWBase* pDesktop = m_pUISystem->GetDesktop();
    if (pDesktop == nullptr) return true;
    // One press closes one window: the first visible child of the desktop that carries the
    // closable style.
    for (CGWBase* pWnd : pDesktop->GetChildren()) {
      if ((pWnd->GetStyle() & kClosable) != 0 && IsVisible(pWnd)) {
        PostClose(pWnd);
        break;
      }
    }
  } else if (Pressed(pKeys, kKeyNothing)) {
  } else if (Pressed(pKeys, kKeyMiniMapView)) {
    CGWMiniMap* pMap = GetMiniMap();
    // While ShowMiniMap has taken the map away, the key is used up without changing its mode.
    if (m_bMiniMapShown && pMap != nullptr) {
      if (pMap->SetMode(0) == 0)
        m_pUISystem->PlayUISound7();
      else
        m_pUISystem->PlayUISound6();
    }
  } else if (Pressed(pKeys, kKeyMiniMapFlag)) {
    const CGameContextCl* pContext = GetGameContext();
    // Flips the lowest bit and keeps the others: 3 becomes 2, and 2 becomes 3 again.
    if (pContext != nullptr && pContext->m_pMyCharaData != nullptr) pContext->m_pMyCharaData->m_byMiniMapGates ^= 1;
  } else if (Pressed(pKeys, kKeyLotItem)) {
    ShowLotItemFrm(!IsVisible(GetPlayWindow(kWndLotItem)), false);
  } else if (Pressed(pKeys, kKeyStatusInfo)) {
    ToggleStatusInfo(true, true);
  } else if (Pressed(pKeys, kKeyStatusWnd)) {
    ToggleStatusWindow();
  } else if (Pressed(pKeys, kKeyScut)) {
    const CActorCl* pOwn = OwnActor();
    // The same key serves two bars: the battle bar while the own actor is in battle, the ordinary
    // one otherwise. Without an own actor neither changes.
    if (pOwn != nullptr && pOwn->IsInBattle())
      ShowBtlScutFrm(!IsVisible(GetPlayWindow(kWndBtlScut)));
    else if (pOwn != nullptr)
      ShowScutFrm(!IsVisible(GetPlayWindow(kWndScut)));
  } else if (Pressed(pKeys, kKeyLogout)) {
    const CActorCl* pOwn = OwnActor();
    CGWBase* pLogout = GetPlayWindow(kWndLogout);
    // In battle the key can only take the logout window away; opening it needs an own actor
    // outside battle.
    if (pOwn != nullptr && pOwn->IsInBattle()) {
      if (IsVisible(pLogout)) pLogout->ShowWindow(GW_SW_HIDE);
    } else if (pOwn != nullptr) {
      ShowLogout(!IsVisible(pLogout));
    }
  } else {
    return false;
  }
  return true;
}

void CGWUIManager::ToggleTableWindows(qvk::CNKeyMapper* pKeys) {
  // There is no break, so several table keys pressed in one frame each toggle their window.
  for (const KeyWindowRow& row : kKeyWindows)
    if (Pressed(pKeys, row.wKey)) ToggleWindowById(row.dwWindowId);
}

void CGWUIManager::ToggleWindowById(uint32_t dwWindowId) {
  CGWBase* pWnd = FindWindow(dwWindowId);
  if (pWnd == nullptr) return;
  if (dwWindowId == kWndGuildMenu) {
    // The circle menu opens only with a card on.
    if (auto* pMenu = dynamic_cast<CGWGuildMenuFrame*>(pWnd)) pMenu->Toggle();
  } else if (IsVisible(pWnd)) {
    // The close is only posted, and no sound is played at this point, unlike the opening below.
    PostClose(pWnd);
  } else {
    pWnd->ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
    m_pUISystem->PlayUISound6();
  }
}

// Differs from ToggleWindowById in that it hides the window directly, plays the closing sound
// itself and shows the window without the activate flag.
void CGWUIManager::ToggleStatusWindow() {
  CGWBase* pStatus = FindWindow(kWndStatus);
  if (pStatus == nullptr) return;
  if (IsVisible(pStatus)) {
    pStatus->ShowWindow(GW_SW_HIDE);
    m_pUISystem->PlayUISound7();
  } else {
    pStatus->ShowWindow(GW_SW_NORMAL);
    m_pUISystem->PlayUISound6();
  }
}
