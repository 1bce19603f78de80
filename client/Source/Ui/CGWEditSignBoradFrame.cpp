/*
 * Lets the player edit the text of their own signboard and choose whether it is shown. OnCreate
 * builds the controls, LoadFromActor fills them from the player's actor, and a click on the
 * confirm button runs Confirm. That asks CheckChanges whether the entry is refused, unchanged or
 * changed, and sends a request only for a change. The actor is not altered here, so it stays the
 * reference that later comparisons are made against.
 */
#include "CGWEditSignBoradFrame.h"

#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CUIRequestCl.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"

namespace {

constexpr int kButtonHeightMetric = 47;
constexpr int kCheckHeight = 16;
// The flag word the signboard answer keeps the public bit in.
constexpr uint32_t kShownBit = 1u << 2;
// The highest value of the signed 16-bit serial; Confirm starts again at 1 after it.
constexpr int16_t kLastSerial = 0x7FFF;
constexpr int kChatSystem = 14;
constexpr uint32_t kRefusedColor = 4, kRefusedMessage = 9000;
constexpr uint32_t kBlack = 0xFF000000;

CUIRequestCl* UIRequest() {
  const CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIRequest : nullptr;
}

}  // namespace

int CGWEditSignBoradFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) != GW_RESULT_HANDLED) return GW_RESULT_FAIL;
  RECT c;
  GetClientRect(&c);
  const int w = c.right - c.left, h = c.bottom - c.top;
  CGWUISystem* ui = GetUISystem();
  // Without a UI system the check box height stands in for the button height.
  const int b = ui != nullptr ? ui->GetMetric(kButtonHeightMetric) : kCheckHeight;
  if (!m_Back.Create(ui, u"", 8, 12, w - 16, 16, 0x10000024, 0, this, this, 0, 0, 0) ||
      !m_Edit.Create(ui, nullptr, 10, 12, w - 16, 16, 0x24, 0, this, this, kEditId, 0, 0))
    return GW_RESULT_FAIL;
  // The edit's limit includes the terminator, so one more is needed for kMaxChars characters to
  // fit.
  m_Edit.SetLimitText(kMaxChars + 1);
  m_Edit.SetTextColor(kBlack);
  m_Edit.SetBkColor(0);
  if (!m_Buttons[0].Create(ui, u"確定", 180, h - b, 60, b, 0x24, 0, this, this, kConfirmId, 0, 0) ||
      !m_Check.Create(ui, u"看板表示", 8, 38, 90, kCheckHeight, 0x24, GWCHS_EX_AUTOCHECK, this, this, kCheckId, 0, 0))
    return GW_RESULT_FAIL;
  m_Check.SetStateTextColor(1, kBlack);
  m_Check.SetStateTextColor(0, kBlack);
  return GW_RESULT_HANDLED;
}

const char16_t* CGWEditSignBoradFrame::EditText() const {
  return m_Edit.CGWTextEditBox::GetText();
}

void CGWEditSignBoradFrame::LoadFromActor() {
  const CActorCl* own = GsOwnActor();
  // With no actor yet, the form shows an empty text and a cleared box.
  m_Edit.SetEditText(own != nullptr ? own->GetLabel(0).c_str() : u"");
  m_Check.SetCheck(own != nullptr && (own->GetStatus().m_dwFlags2 & kShownBit) != 0 ? 1 : 0);
}

uint32_t CGWEditSignBoradFrame::CheckChanges() {
  const CUIRequestCl* request = UIRequest();
  // Comes before the text check: while a request is running, even a forbidden text counts as no
  // change, and nothing is sent.
  if (request != nullptr && request->IsBusy()) return kNoChange;
  const CStaticGameDataCl* data = g_pGameInterface != nullptr ? g_pGameInterface->m_pStaticData : nullptr;
  if (data != nullptr && data->CheckNgTextB(EditText()) < 0) return kRefused;
  const CActorCl* own = GsOwnActor();
  if (own == nullptr) return kNoChange;
  const bool shown = (own->GetStatus().m_dwFlags2 & kShownBit) != 0;
  const bool checked = m_Check.GetCheck() != 0;
  // Either difference is enough, so switching the box without touching the text is also sent.
  return checked != shown || own->GetLabel(0) != EditText() ? kChanged : kNoChange;
}

void CGWEditSignBoradFrame::Confirm() {
  CGWUISystem* ui = GetUISystem();
  const uint32_t result = CheckChanges();
  if (result == kRefused) {
    PutSysMsg(kChatSystem, kRefusedColor, kRefusedMessage);
    if (ui != nullptr) ui->PlayUISound5();
    // Only the text returns to the actor's label. The player's choice in the check box is saved
    // across the reload, which would otherwise reset it.
    const int chosen = m_Check.GetCheck();
    LoadFromActor();
    m_Check.SetCheck(chosen);
    return;
  }
  const CActorCl* own = GsOwnActor();
  if (result == kChanged && own != nullptr) {
    // Serial 5 is followed by 6 and 32767 by 1, so the wrap skips 0 and never turns negative.
    const uint16_t serial = own->m_shSignBoard == kLastSerial ? 1 : uint16_t(own->m_shSignBoard + 1);
    if (CUIRequestCl* request = UIRequest())
      request->SendSignBoardSet(m_Check.GetCheck() != 0, serial, EditText());
  }
  // Also played when nothing changed or no request could be sent; it confirms the click, not a
  // saved signboard.
  if (ui != nullptr) ui->PlayUISound0();
}

int CGWEditSignBoradFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWBN_CLICKED) return CGWBase::OnCommand(code, a, b, c, sender);
  CGWUISystem* ui = GetUISystem();
  if (a == kConfirmId) {
    Confirm();
  } else if (a == kCloseId && ui != nullptr) {
    ui->PlayUISound3();
    // Destruction is put off because this handler is still running on the frame.
    ui->DestroyWindowLater(this);
  } else if ((a == kCheckId || a == kCheckId + 1) && ui != nullptr) {
    ui->PlayUISound4();
  }
  // Any click counts as handled, including one from an id not tested above.
  return GW_RESULT_HANDLED;
}
