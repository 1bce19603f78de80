#include "CGWChat.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWChatWndManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "Chat/CChatDataCl.h"
#include "Chat/CChatTypeFilter.h"
#include "ChatLines.h"
#include "UserDataFiles.h"

#include <Gam_CNGameProperty.h>

#include <iterator>
#include <string>

namespace {

enum : uint32_t { kInputId = 1, kNameId = 2, kLogId = 3, kLabelId = 4 };
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kInputChars = 64;
constexpr int kNameChars = 32;
constexpr uint32_t kChildStyle = GWS_CHILD | GWS_VISIBLE;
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

bool CGWChat::IsHidden(int nNumber, uint32_t dwChatType) {
  const CGameContextCl* pContext = GetGameContext();
  CChatTypeFilter* pFilter =
      pContext != nullptr && pContext->m_pChatData != nullptr ? pContext->m_pChatData->GetFilter() : nullptr;
  return pFilter != nullptr && pFilter->IsHidden(static_cast<uint32_t>(nNumber), dwChatType) == 1;
}

int CGWChat::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* pUI = GetUISystem();
  if (!m_Log.Create(pUI, nullptr, 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kLogId, 0, 0) ||
      !m_Input.Create(pUI, u"メッセージ入力", 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kInputId, 0, 0) ||
      !m_NameInput.Create(pUI, u"名前入力", 0, 0, 10, 10, GWS_CHILD, 0, this, nullptr, kNameId, 0, 0) ||
      !m_Label.Create(pUI, u"全体", 0, 0, 10, 10, kChildStyle, 0, this, nullptr, kLabelId, 0, 0))
    return GW_RESULT_FAIL;
  m_Log.SetMaxLine(kLogLines);
  m_Log.SetDropOldest(true);
  m_Log.SetWordWrap(true);
  m_Input.SetLimitText(kInputChars);
  m_Input.SetTextColor(kTextColor);
  m_Input.SetEditText(u"");
  m_NameInput.SetLimitText(kNameChars);
  m_NameInput.SetEditText(u"");
  Layout();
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
  if (!m_Input.IsCreated()) return;
  RECT rc;
  GetClientRect(&rc);
  const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  m_Log.SetWindowPos(l + 8, t + 24, r - l - 13, b - t - 48, 0);
  m_Label.SetWindowPos(l + 8, t + 6, r - l - 51, 16, 0);
  const bool bWhisper = m_nMode == kModeWhisper;
  if (bWhisper) {
    m_NameInput.SetWindowPos(l + 40, b - 22, 72, 20, 0);
    m_Input.SetWindowPos(l + 128, b - 22, r - l - 156, 20, 0);
  } else {
    m_Input.SetWindowPos(l + 38, b - 22, r - l - 66, 20, 0);
  }
  m_NameInput.ShowWindow(bWhisper ? 1 : 0);
}

void CGWChat::SetChatWindowNumber(int n) {
  m_nNumber = n;
  const std::u16string label = u"チャットウィンドウ " + std::u16string(1, static_cast<char16_t>(u'0' + n));
  if (m_Label.IsCreated()) m_Label.SetWindowText(label.c_str());
}

void CGWChat::SetMode(int nMode) {
  m_nMode = nMode;
  m_nKind = KindOfMode(nMode);
  if (CGameContextCl* pContext = GetGameContext(); pContext != nullptr && pContext->m_pPlayerOption != nullptr)
    pContext->m_pPlayerOption->SetInt(kPlyOptDefChatMode, m_nKind);
  Layout();
}

bool CGWChat::IsModeOffered(int nMode) const {
  switch (nMode) {
    case kModeCommands: return true;
    case kModeSay: return !IsHidden(m_nNumber, 1);
    case kModeParty: {
      const CActorCl* pOwn = OwnActor();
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
  for (size_t i = 0; i < std::size(kCycleOrder); ++i)
    if (kCycleOrder[i] == m_nMode) start = i + 1;
  for (size_t step = 0; step < std::size(kCycleOrder); ++step) {
    const int nMode = kCycleOrder[(start + step) % std::size(kCycleOrder)];
    if (IsModeOffered(nMode)) return SetMode(nMode);
  }
}

int CGWChat::OnUpdate() {
  if ((GetStyle() & GWS_VISIBLE) != 0 && OwnActor() != nullptr) {
    if (!IsModeOffered(m_nMode)) SetMode(kModeCommands);
    if (m_nMode == kModeCommands) CycleMode();
  }
  return CGWBase::OnUpdate();
}

void CGWChat::SetTarget(const char16_t* pszName) {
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
  const std::u16string line = m_Input.CGWTextEditBox::GetText();
  if (!line.empty() && (m_nMode != kModeCommands || line[0] == u'/')) {
    const std::u16string target = m_nMode == kModeWhisper ? m_NameInput.CGWTextEditBox::GetText() : u"";
    RunChatLine(line.c_str(), target.empty() ? nullptr : target.c_str(), m_nKind, 0);
  }
  m_Input.SetEditText(u"");
  if (m_pManager != nullptr) m_pManager->RememberTyped(line);
  m_nTypedIndex = -1;
}

void CGWChat::Recall(int nStep) {
  if (m_pManager != nullptr) m_Input.SetEditText(m_pManager->RecallTyped(&m_nTypedIndex, nStep).c_str());
}

int CGWChat::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (sender == &m_Input) {
    if (code == GWEN_RETURN) return Submit(), GW_RESULT_HANDLED;
    if (code == GWEN_HISTPREV) return Recall(1), GW_RESULT_HANDLED;
    if (code == GWEN_HISTNEXT) return Recall(-1), GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
