/*
 * Controls one chat window from the typed key to the log line. OnCommand receives the child
 * controls' events and passes them to Submit, Recall, StepWhisperName or the menus. The mode ties
 * the parts together: SetMode derives the chat kind that Submit sends, stores it as a player
 * option and lays the input bar out again. OnUpdate runs each frame and moves the window off a
 * mode that is no longer offered. The manager may be null; it holds what the windows share, such
 * as the typed lines, the whisper names and the current window.
 */
#include "CGWChat.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWChatWndManager.h"
#include "CGWMenu.h"
#include "CGWOwnerDraw.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "ChatLines.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>
#include <win32.h>

#include <iterator>
#include <string>

namespace {

enum : uint32_t {
  kInputId = 1, kNameId = 2, kLogId = 3, kLabelId = 4, kCloseId = 5, kNameMenuId = 6, kImeId = 7, kModeId = 8,
  kFilterId = 9
};
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kMenuCommand = 6;
constexpr char kSkinFile[] = "ui\\chat.bcv";
// The ids are the numbers of EImage, and the drawing code reaches some images by adding an offset
// to the first one, so both lists must change together. The kEnd entry closes the table.
constexpr CGWSkinPartName kSkinParts[] = {
    {"GW_IMG_CHAT_MODE_SAY", 3600},      {"GW_IMG_CHAT_MODE_PARTY", 3601},   {"GW_IMG_CHAT_MODE_WHISPER", 3602},
    {"GW_IMG_CHAT_MODE_SHOUT", 3603},    {"GW_IMG_CHAT_MODE_CIRCLE", 3604},  {"GW_IMG_CHAT_MODE_PUSH", 3605},
    {"GW_IMG_CHAT_BAR_L", 3606},         {"GW_IMG_CHAT_BAR_NAME", 3607},     {"GW_IMG_CHAT_BAR_C", 3608},
    {"GW_IMG_CHAT_BAR_FIELD", 3609},     {"GW_IMG_CHAT_BAR_R", 3610},        {"GW_IMG_CHAT_BTN_CLOSE", 3611},
    {"GW_IMG_CHAT_BTN_NAMEMENU", 3612},  {"GW_IMG_CHAT_BTN_FILTER", 3613},   {"GW_IMG_CHAT_FRAME_LU", 3614},
    {"GW_IMG_CHAT_FRAME_U", 3615},       {"GW_IMG_CHAT_FRAME_RU", 3616},     {"GW_IMG_CHAT_FRAME_L", 3617},
    {"GW_IMG_CHAT_FRAME_R", 3618},       {"GW_IMG_CHAT_FRAME_LD", 3619},     {"GW_IMG_CHAT_FRAME_D", 3620},
    {"GW_IMG_CHAT_FRAME_RD", 3621},      {"GW_IMG_CHAT_FRAME_RD_NOGRIP", 3622}, {"GW_IMG_CHAT_FRAME_C", 3623},
    {"dummy", CGWSkinPartName::kEnd}};
constexpr int kInputChars = 64;
constexpr int kNameChars = 32;
constexpr uint32_t kChildStyle = GWS_CHILD | GWS_VISIBLE;
// The commands mode is left out on purpose of the search: CycleMode finds no match for it and
// starts at the first entry.
constexpr int kCycleOrder[] = {CGWChat::kModeWhisper, CGWChat::kModeParty, CGWChat::kModeCircle, CGWChat::kModeSay,
                               CGWChat::kModeShout};

// The chat kind of plain lines in a mode.
int KindOfMode(int nMode) {
  switch (nMode) {
    case CGWChat::kModeParty: return 4;
    case CGWChat::kModeWhisper: return 2;
    case CGWChat::kModeShout: return 3;
    case CGWChat::kModeCircle: return 5;
    default: return 1;
  }
}

const CActorCl* OwnActor() {
  const CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pActorManager != nullptr ? pContext->m_pActorManager->GetOwnActor()
                                                                     : nullptr;
}

}  // namespace

// Without a context, chat data or filter nothing counts as hidden, so lines still reach the log.
bool CGWChat::IsHidden(int nNumber, uint32_t dwChatType) {
  const CGameContextCl* pContext = GetGameContext();
  CChatTypeFilter* pFilter =
      pContext != nullptr && pContext->m_pChatData != nullptr ? pContext->m_pChatData->GetFilter() : nullptr;
  return pFilter != nullptr && pFilter->IsHidden(static_cast<uint32_t>(nNumber), dwChatType) == 1;
}

bool CGWChat::CreateControls() {
  CGWUISystem* pUI = GetUISystem();
  constexpr uint32_t kButtonStyle = kChildStyle | GWS_OWNERDRAW;
  constexpr uint32_t kButtonEx = GWBS_EX_OWNSKIN;
  // The chain stops at the first control that fails, and OnCreate then fails as well. The name
  // input and its menu button are created without GWS_VISIBLE because Layout shows them in whisper
  // mode only.
  return m_Log.Create(pUI, nullptr, 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kLogId, 0, 0) &&
         m_Input.Create(pUI, u"メッセージ入力", 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kInputId, 0, 0) &&
         m_NameInput.Create(pUI, u"名前入力", 0, 0, 10, 10, GWS_CHILD, 0, this, nullptr, kNameId, 0, 0) &&
         m_Label.Create(pUI, u"全体", 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kLabelId, 0, 0) &&
         m_CloseBtn.Create(pUI, nullptr, 0, 0, 16, 16, kButtonStyle, kButtonEx, this, nullptr, kCloseId, 0, 0) &&
         m_NameMenuBtn.Create(pUI, nullptr, 0, 0, 16, 18, GWS_CHILD | GWS_OWNERDRAW, kButtonEx, this, nullptr,
                              kNameMenuId, 0, 0) &&
         m_ImeLabel.Create(pUI, u"A", 0, 0, 20, 20, kChildStyle, 0, this, nullptr, kImeId, 0, 0) &&
         m_ModeBtn.Create(pUI, nullptr, 0, 0, 24, 24, kChildStyle, GWIBS_EX_NODRAGQUERY | GWIBS_EX_CLICKDRAG, this,
                          nullptr, kModeId, 0, 0) &&
         m_FilterBtn.Create(pUI, nullptr, 0, 0, 16, 16, kButtonStyle, kButtonEx, this, nullptr, kFilterId, 0, 0);
}

int CGWChat::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL || !CreateControls()) return GW_RESULT_FAIL;
  // Without the skin the bar and the buttons stay undrawn, but chat still works.
  LoadSkinImages(kSkinFile, kSkinParts, &m_Skin);
  m_ImeLabel.SetTextColor(kTextColor);
  // The log shows the window's frame through it.
  m_Log.SetBackColor(kClear);
  m_Log.SetMaxLine(kLogLines);
  m_Log.SetDropOldest(true);
  m_Log.SetWordWrap(true);
  m_Input.SetLimitText(kInputChars);
  m_Input.SetTextColor(kTextColor);
  m_Input.SetEditText(u"");
  m_NameInput.SetLimitText(kNameChars);
  m_NameInput.SetEditText(u"");
  // Needs all controls, which were created with placeholder positions and sizes. The rectangle is
  // saved only after this.
  Layout();
  SaveRect();
  EnableUpdate(true);
  return GW_RESULT_HANDLED;
}

int CGWChat::OnResize(int w, int h) {
  const int nResult = CGWBase::OnResize(w, h);
  Layout();
  return nResult;
}

int CGWChat::GetMinMaxSize(RECT* out) {
  *out = {200, 100, 65536, 65536};
  return GW_RESULT_HANDLED;
}

void CGWChat::Layout() {
  // A resize that arrives before the input exists has nothing to place.
  if (!m_Input.IsCreated()) return;
  RECT rc;
  GetClientRect(&rc);
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  // In a client area of 340 x 170 the log gets 327 x 122, leaving 24 at the top for the label and
  // buttons and 24 at the bottom for the input bar.
  m_Log.SetWindowPos(l + 8, t + 24, r - l - 13, b - t - 48, 0);
  m_ModeBtn.SetWindowPos(l + 15, b - 24, 24, 24, 0);
  const bool bWhisper = m_nMode == kModeWhisper;
  if (bWhisper) {
    m_NameInput.SetWindowPos(l + 40, b - 22, 72, 20, 0);
    m_NameMenuBtn.SetWindowPos(l + 112, b - 20, 16, 18, 0);
    // Starts behind the name input and its button but ends at the same place as in the other
    // modes, 28 before the right edge: at width 340 it runs from 128 to 312, otherwise from 38 to
    // 312.
    m_Input.SetWindowPos(l + 128, b - 22, r - l - 156, 20, 0);
  } else {
    m_Input.SetWindowPos(l + 38, b - 22, r - l - 66, 20, 0);
  }
  m_NameInput.ShowWindow(bWhisper ? 1 : 0);
  m_NameMenuBtn.ShowWindow(bWhisper ? 1 : 0);
  m_ImeLabel.SetWindowPos(r - 29, b - 18, 20, 20, 0);
  m_CloseBtn.SetWindowPos(r - 20, t + 4, 16, 16, 0);
  LayoutTop();
}

// The filter button moves into the close button's place while this is the
// only visible chat window; the label reaches up to it.
void CGWChat::LayoutTop() {
  RECT rc;
  GetClientRect(&rc);
  // A window without a manager counts as alone.
  const bool bAlone = m_pManager == nullptr || m_pManager->CountVisible() <= 1;
  const int nFilterX = rc.right - (bAlone ? 25 : 43);
  m_FilterBtn.SetWindowPos(nFilterX, rc.top + 4, 16, 16, 0);
  m_Label.SetWindowPos(rc.left + 8, rc.top + 6, nFilterX - rc.left - 8, 16, 0);
}

void CGWChat::SetChatWindowNumber(int n) {
  m_nNumber = n;
  // The number becomes a single character, so n has to stay within 0 to 9.
  const std::u16string label = u"チャットウィンドウ " + std::u16string(1, static_cast<char16_t>(u'0' + n));
  if (m_Label.IsCreated()) m_Label.SetWindowText(label.c_str());
}

void CGWChat::SetMode(int nMode) {
  m_nMode = nMode;
  m_nKind = KindOfMode(nMode);
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pPlayerOption != nullptr)
    pContext->m_pPlayerOption->SetInt(kPlyOptDefChatMode, m_nKind);
  // Switching to or from whisper shows or hides the name input and changes the message input's
  // width.
  Layout();
}

bool CGWChat::IsModeOffered(int nMode) const {
  switch (nMode) {
    case kModeCommands: return true;
    case kModeSay: return !IsHidden(m_nNumber, 1);
    case kModeParty: {
      const CActorCl* pOwn = OwnActor();
      // Party mode needs both a party and a filter that lets party lines through, so leaving the
      // party withdraws the mode.
      return pOwn != nullptr && pOwn->m_dwPartyId != 0 && !IsHidden(m_nNumber, 4);
    }
    case kModeWhisper: return !IsHidden(m_nNumber, 2);
    case kModeShout: return !IsHidden(m_nNumber, 3);
    default: return false;
  }
}

void CGWChat::CycleMode() {
  if (OwnActor() == nullptr) return;
  size_t start = 0;
  // Starts one past the current mode, so the current mode itself is tried last. From say (index 3)
  // the search begins with shout; from shout the start is 5, which the modulo below turns into
  // whisper at index 0.
  for (size_t i = 0; i < std::size(kCycleOrder); ++i)
    if (kCycleOrder[i] == m_nMode) start = i + 1;
  for (size_t step = 0; step < std::size(kCycleOrder); ++step) {
    const int nMode = kCycleOrder[(start + step) % std::size(kCycleOrder)];
    // If no mode is offered the loop ends and the mode stays as it is.
    if (IsModeOffered(nMode)) return SetMode(nMode);
  }
}

int CGWChat::OnUpdate() {
  // Every chat window is updated each frame, shown or not: the first runs the face chat.
  if (m_nNumber == 1 && m_pManager != nullptr) m_pManager->GetFaceChat().Update(timeGetTime());
  // A hidden window keeps its mode, even one no longer offered, until it is shown again.
  if ((GetStyle() & GWS_VISIBLE) == 0) return CGWBase::OnUpdate();
  const bool bAlone = m_pManager == nullptr || m_pManager->CountVisible() <= 1;
  // The last visible window loses its close button, so it cannot be closed by it.
  m_CloseBtn.ShowWindow(bAlone ? 0 : 1);
  LayoutTop();
  if (OwnActor() != nullptr) {
    // Falls back in two steps: after leaving a party the mode becomes commands, and the next line
    // cycles on from there, to whisper first if the filter allows it. The commands mode remains
    // only while no other is offered.
    if (!IsModeOffered(m_nMode)) SetMode(kModeCommands);
    if (m_nMode == kModeCommands) CycleMode();
  }
  return CGWBase::OnUpdate();
}

int CGWChat::OnActivate(bool active) {
  if (active && m_pManager != nullptr) m_pManager->SetCurrent(this);
  return CGWBase::OnActivate(active);
}

int CGWChat::OnShowWindow(int cmd, int previousState) {
  CGWBase::OnShowWindow(cmd, previousState);
  return GW_RESULT_HANDLED;
}

void CGWChat::SetTarget(const char16_t* pszName) {
  // A null name keeps the current target, but the focus still moves to the message input.
  if (pszName != nullptr) m_NameInput.SetEditText(pszName);
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Input);
}

void CGWChat::SetInputText(const char16_t* pszText) {
  if (pszText != nullptr) m_Input.SetEditText(pszText);
  if (GetUISystem() != nullptr) GetUISystem()->SetFocus(&m_Input);
}

void CGWChat::AddLine(uint32_t dwChatType, uint32_t dwColor, const char16_t* pszText, uint32_t /*dwFlags*/) {
  if (pszText != nullptr && !IsHidden(m_nNumber, dwChatType) && m_Log.IsCreated()) m_Log.AddColorLine(pszText, dwColor);
}

void CGWChat::Submit() {
  // Copied before the input is cleared, since the line is still needed for the typed history
  // below.
  const std::u16string line = m_Input.CGWTextEditBox::GetText();
  // In commands mode only a line starting with a slash is run; other text is cleared and
  // remembered but not sent.
  if (!line.empty() && (m_nMode != kModeCommands || line[0] == u'/')) {
    // Outside whisper mode the target is empty and goes on as null, as does an empty name field.
    const std::u16string target = m_nMode == kModeWhisper ? m_NameInput.CGWTextEditBox::GetText() : u"";
    if (m_nMode == kModeWhisper) m_nWhisperIndex = 0;
    RunChatLine(line.c_str(), target.empty() ? nullptr : target.c_str(), m_nKind, 0);
  }
  m_Input.SetEditText(u"");
  if (m_pManager != nullptr) m_pManager->RememberTyped(line);
  // Ends any recall in progress, so the next one starts from the initial index again.
  m_nTypedIndex = -1;
  // With Enter chat mode the keys go back to play after a line.
  const CGameContextCl* pContext = GetGameContext();
  // A missing context or option counts as Enter chat mode being on; the checks below still decide
  // whether the focus can move.
  const bool bLeave = pContext == nullptr || pContext->m_pPlayerOption == nullptr ||
                      pContext->m_pPlayerOption->GetInt(kPlyOptEnterChatMode) != 0;
  if (bLeave && pContext != nullptr && pContext->m_pActorManager != nullptr && GetUISystem() != nullptr)
    GetUISystem()->SetFocus(&m_ImeLabel);
}

void CGWChat::Recall(int nStep) {
  // The index goes by address so that the manager can move it, which lets each window keep its own
  // place in the shared lines.
  if (m_pManager != nullptr) m_Input.SetEditText(m_pManager->RecallTyped(&m_nTypedIndex, nStep).c_str());
}

void CGWChat::StepWhisperName(int nStep) {
  // The count is made signed because the index can be negative in the comparisons below.
  const int nCount = m_pManager != nullptr ? static_cast<int>(m_pManager->GetWhisperCount()) : 0;
  if (nCount == 0) return;
  m_nWhisperIndex += nStep;
  // Wraps at both ends: with 3 names, 2 + 1 becomes 0 and 0 - 1 becomes 2. It also catches an
  // index left too large by a shorter list.
  if (m_nWhisperIndex >= nCount) m_nWhisperIndex = 0;
  if (m_nWhisperIndex < 0) m_nWhisperIndex = nCount - 1;
  if (const char16_t* pszName = m_pManager->GetWhisperName(static_cast<size_t>(m_nWhisperIndex)))
    m_NameInput.SetEditText(pszName);
}

int CGWChat::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (sender == &m_Input) {
    // The comma runs the handler first and then returns the result code. Other codes of the input
    // go on to the switch.
    if (code == GWEN_RETURN) return Submit(), GW_RESULT_HANDLED;
    if (code == GWEN_HISTPREV) return Recall(1), GW_RESULT_HANDLED;
    if (code == GWEN_HISTNEXT) return Recall(-1), GW_RESULT_HANDLED;
  }
  if (sender == &m_NameInput && (code == GWEN_HISTPREV || code == GWEN_HISTNEXT))
    return StepWhisperName(code == GWEN_HISTPREV ? 1 : -1), GW_RESULT_HANDLED;
  switch (code) {
    case GWBN_CLICKED:
      OnButton(sender);
      return GW_RESULT_HANDLED;
    case GWIBN_CLICK:
      if (sender == &m_ModeBtn) {
        // The menu is a local object, so TrackMenu must be finished with it before this block
        // ends.
        CGWMenu menu;
        if (GetUISystem() != nullptr && menu.Create(GetUISystem())) {
          FillModeMenu(menu);
          TrackMenu(menu, sender);
        }
        return GW_RESULT_HANDLED;
      }
      break;
    case kMenuCommand:
      RunMenuCommand(static_cast<uint32_t>(a), c);
      return GW_RESULT_HANDLED;
    case GWIBN_PREDRAW:
      // When the icon could not be drawn, the event falls through to the base call at the end
      // instead.
      if (sender == &m_ModeBtn && DrawModeButton(reinterpret_cast<CGWDrawContext*>(a),
                                                 reinterpret_cast<const CGWIconBtnDrawInfo*>(b))) {
        CGWBase::OnCommand(code, a, b, c, sender);
        return GW_RESULT_HANDLED;
      }
      break;
    case GWBN_OWNERDRAW:
      // For this event the button to draw comes in c, not in sender.
      DrawButton(reinterpret_cast<CGWDrawContext*>(a), reinterpret_cast<CGWBase*>(c));
      break;
    default:
      break;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}

void CGWChat::OnButton(CGWBase* pButton) {
  if (pButton == &m_NameMenuBtn) {
    CGWMenu menu;
    // The submenus are declared out here because they must outlive the call that fills them and
    // stay alive while the menu is tracked.
    CGWMenu friends[3];
    if (GetUISystem() == nullptr || !menu.Create(GetUISystem())) return;
    for (CGWMenu& sub : friends) sub.Create(GetUISystem());
    FillWhisperMenu(menu, friends);
    TrackMenu(menu, pButton);
    return;
  }
  if (pButton == &m_FilterBtn) {
    CGameContextCl* pContext = GetGameContext();
    if (pContext != nullptr && pContext->m_pUIManager != nullptr) {
      // The tab for this window is chosen before the filter window is shown.
      pContext->m_pUIManager->SelectChatFilterTab(m_nNumber);
      pContext->m_pUIManager->ShowChatFilterFrm(false, true);
    }
    return;
  }
  if (pButton != &m_CloseBtn) return;
  ShowWindow(0);
  // A closed window must not remain the manager's current one; activating a window sets it again.
  if (m_pManager != nullptr) m_pManager->SetCurrent(nullptr);
}
