/*
 * Runs a small form of two text lines, an edit and two buttons. Open keeps the two words of the
 * ask and resets the texts; the OK button leads through OnCommand to SendName, which checks the
 * typed name and passes it on with those words. The frame closes on cancel or when SendName
 * returns true, so a refused name stays in the edit to be corrected.
 */
#include "CGWCharaTitleUserNameEditFrame.h"

#include "CGWUISystem.h"

#include "CCharaTitleReqCl.h"
#include "CGameContextCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "NameCheck.h"
#include "SysMsgOutput.h"

namespace {

constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
constexpr int kChatSystem = 14;
constexpr int kMinNarrow = 3, kMinWide = 2, kMaxChars = 12;

// The refusal a failed name check shows; false when the name passed.
bool NameRefused(const std::u16string& name) {
  switch (CheckNameText(name.c_str(), kMinNarrow, kMinWide, kMaxChars, kMaxChars, true)) {
    case kNameOk: return false;
    case kNameTooLong: PutSysMsg(kChatSystem, 32, 7506, 2); break;
    case kNameIdeographicSpace:
    case kNameSpace: PutSysMsg(kChatSystem, 85, 7504); break;
    case kNameControl: PutSysMsg(kChatSystem, 85, 7503); break;
    case kNameTooShort: PutSysMsg(kChatSystem, 85, 7502); break;
    // Results without a case of their own are refused too, so only kNameOk lets a name through.
    default: PutSysMsg(kChatSystem, 65, 7500); break;
  }
  return true;
}

}  // namespace

int CGWCharaTitleUserNameEditFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int right = client.right - client.left;
  const int h = Metric(kStandardHeightMetric);
  // The chain stops at the first control that fails. The buttons are placed from the right edge: a
  // client width of 300 puts OK at 124 to 204 and Cancel at 212 to 292.
  if (!m_Prompt.Create(ui, nullptr, 4, 4, 200, 16, 0x24 | kShown, 0x100, this, this, 0, 0, 0) ||
      !m_Hint.Create(ui, nullptr, 4, 20, 200, 16, 0x24 | kShown, 0x100, this, this, 0, 0, 0) ||
      !m_Frame.Create(ui, nullptr, 4, 36, 170, 20, 0x10000024 | kShown, 0, this, this, 0, 0, 0) ||
      !m_Edit.Create(ui, nullptr, 8, 38, 170, 16, 0x00100024 | kShown, 0x00C00000, this, this, 0, 0, 0) ||
      !m_Ok.Create(ui, GetMsgText(7525).c_str(), right - 176, 62, 80, h, kShown, 0, this, this, kOkId, 0, 0) ||
      !m_Cancel.Create(ui, GetMsgText(7526).c_str(), right - 88, 62, 80, h, kShown, 0, this, this, kCancelId, 0, 0))
    return GW_RESULT_FAIL;
  m_Prompt.SetTextColor(kTextColor);
  m_Hint.SetTextColor(kTextColor);
  return GW_RESULT_HANDLED;
}

void CGWCharaTitleUserNameEditFrame::Open(const std::u16string& name, uint32_t dwWord1, uint32_t dwWord2) {
  // Before creation the whole ask is dropped, its two words included.
  if (!IsCreated()) return;
  m_dwWord1 = dwWord1;
  m_dwWord2 = dwWord2;
  m_Prompt.SetText(FormatWString(GetMsgText(7523).c_str(), name.c_str()).c_str());
  m_Hint.SetText(GetMsgText(7524).c_str());
  m_Edit.SetEditText(u"");
  if (CGWUISystem* ui = GetUISystem()) ui->SetFocus(&m_Edit);
}

void CGWCharaTitleUserNameEditFrame::Close() {
  PostNotify(this, 1, 0, 0, 0, this);
}

bool CGWCharaTitleUserNameEditFrame::SendName() {
  // Without an own actor nothing is sent, yet true lets the frame close.
  if (GsOwnActor() == nullptr) return true;
  const std::u16string name = m_Edit.CGWTextEditBox::GetText();
  if (NameRefused(name)) return false;
  CGameContextCl* game = GetGameContext();
  CCharaTitleReqCl* titles = game != nullptr ? game->m_pTitleRequest : nullptr;
  // False keeps the frame open with the typed name, so the player can press OK again.
  if (titles == nullptr || !titles->CanRequest()) return false;
  // The second word is widened before the shift, as a 32-bit value cannot be shifted by 32. Words
  // 5 and 1 give 0x100000005.
  const uint64_t qwTarget = uint64_t{m_dwWord2} << 32 | m_dwWord1;
  if (!titles->SendUserTitle(qwTarget, name.c_str())) return false;
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound0();
  return true;
}

int CGWCharaTitleUserNameEditFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (sender == &m_Ok || sender == &m_Cancel)) {
    // Cancel is tested first, so it closes without running the name checks.
    if (sender == &m_Cancel || SendName()) Close();
    return GW_RESULT_HANDLED;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}
