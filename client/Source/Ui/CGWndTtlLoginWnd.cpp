/*
 * Collects an account and a password and lets them through only when the input rules hold.
 * SetLoginData fills the records and the edits, and CheckInput copies the edits back into the
 * records before testing them. OnCommand calls CheckInput for the OK button and for Enter in the
 * password edit, and writes the login request only if it succeeds. The records then hold the text
 * that was checked, ready for the owner to read.
 */
#include "CGWndTtlLoginWnd.h"

#include "CGWUISystem.h"

#include "../FormatWString.h"
#include "../MsgText.h"
#include "../WipedText.h"

#include <cstring>

namespace {

constexpr uint32_t kCtrlStyle = GWS_CHILD | GWS_VISIBLE;
constexpr uint32_t kEditEx = 0xD00000;
constexpr uint32_t kEditBack = 0xFFFFFFFF;
// The test uses >=, so the longest account accepted is 63 bytes.
constexpr int kMaxAccountBytes = 64;
constexpr char16_t kNoHalfSpace[] = u"ＩＤに半角スペースは使えません。";

struct t_Caption {
  uint32_t id, msg;
  int x, y, w;
};
constexpr t_Caption kCaptions[] = {{113, 1912, 4, 20, 300}, {114, 1913, 10, 46, 64}, {115, 1914, 4, 94, 64}};

void ErrorBox(CGWBase* pOwner, uint32_t nMsg) {
  ShowTtlErrorBox(pOwner, GetMsgText(nMsg).c_str());
}

// First bytes of two-byte Shift-JIS characters. The gap from 0xA0 to 0xDF covers the single-byte
// half-width katakana, which this test does not catch.
bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace

int CGWndTtlLoginWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  SetBkColor(kTtlInnerBack);
  LoadFrameSkin("ui/ttlfrm3.bcv");
  const RECT rc = ClientRectOf(*this);
  const int w = rc.right - rc.left;
  CGWUISystem* pUI = GetUISystem();
  const int m49 = pUI->GetMetric(49), m50 = pUI->GetMetric(50);
  for (size_t i = 0; i < std::size(kCaptions); ++i) {
    const t_Caption& c = kCaptions[i];
    if (!m_aCaptions[i].Create(pUI, GetMsgText(c.msg).c_str(), c.x, c.y, c.w, 12, kCtrlStyle, 0x100, this,
                               nullptr, c.id, 0, 0))
      return GW_RESULT_FAIL;
    m_aCaptions[i].SetTextColor(kTtlTextColor);
  }
  if (!m_AccountEdit.Create(pUI, nullptr, 80, 40, 200, 24, kCtrlStyle, kEditEx, this, nullptr, kAccountEdit,
                            0, 0) ||
      !m_PasswordEdit.Create(pUI, nullptr, 80, 88, 200, 24, kCtrlStyle, kEditEx | GWES_EX_PASSWORD, this,
                             nullptr, kPasswordEdit, 0, 0))
    return GW_RESULT_FAIL;
  for (CGWEditCtrl* pEdit : {&m_AccountEdit, &m_PasswordEdit}) {
    pEdit->SetTextColor(kTtlTextColor);
    pEdit->SetBkColor(kEditBack);
  }
  if (!m_KeepBox.Create(pUI, GetMsgText(1935).c_str(), 80, 120, m49 + 200, m50, kCtrlStyle,
                        GWCHS_EX_AUTOCHECK, this, nullptr, kKeepBox, 0, 0))
    return GW_RESULT_FAIL;
  m_KeepBox.SetTextColor(kTtlTextColor);
  m_KeepBox.SetSkin("ui/chkbox02.bcv");
  // The keep box starts at y 120 and is m50 high, so m50 + 140 keeps the buttons 20 pixels below
  // it whatever the metric is.
  if (!CreateTtlButton(m_OkButton, this, kOkButton, 1910, 28, m50 + 140, 100, 24, kTtlButtonSkin) ||
      !CreateTtlButton(m_BackButton, this, kBackButton, 1911, w - 124, m50 + 140, 100, 24, kTtlButtonSkin))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

bool CGWndTtlLoginWnd::HasModal() const {
  return GetUISystem() != nullptr && GetUISystem()->HasModal();
}

void CGWndTtlLoginWnd::ShowRecord(CGWEditCtrl& edit, const qvk::TNSecureStrBuff<260>& record) {
  TWipedString<260> plain;
  record.GetString(plain.Data(), plain.Size());
  TWipedWString<260> wide;
  WipedToWide(wide, plain.Data());
  edit.SetEditText(wide.Data());
}

// The record receives the narrow form, which is what the byte tests in CheckInput work on.
void CGWndTtlLoginWnd::StoreEdit(CGWEditCtrl& edit, qvk::TNSecureStrBuff<260>& record) {
  TWipedWString<260> wide;
  edit.GetWindowText(wide.Data(), wide.Size());
  TWipedString<260> plain;
  WipedToNarrow(plain, wide.Data());
  record.SetString(plain.Data());
}

// Call this after creation to fill the edits: before it only the records, suffix and flag are set,
// and OnCreate does not show them. A null suffix becomes an empty one, which turns the suffix rule
// off.
void CGWndTtlLoginWnd::SetLoginData(const char* pszAccount, const char* pszPassword, const char* pszSuffix,
                                    bool bKeep) {
  m_Account.SetString(pszAccount);
  m_Password.SetString(pszPassword);
  m_strSuffix = pszSuffix != nullptr ? pszSuffix : "";
  m_byKeep = bKeep ? 1 : 0;
  if (!IsCreated()) return;
  ShowRecord(m_AccountEdit, m_Account);
  ShowRecord(m_PasswordEdit, m_Password);
  m_KeepBox.SetCheck(m_byKeep);
  FocusAccount();
}

void CGWndTtlLoginWnd::FocusAccount() {
  if (IsCreated() && m_AccountEdit.IsCreated() && !HasModal()) GetUISystem()->ActivateWindow(&m_AccountEdit);
}

void CGWndTtlLoginWnd::ShowConnectError() {
  if (!HasModal()) ErrorBox(this, 3200);
}

// The records take the edits' text even when a rule then fails, but the keep flag changes only on
// success.
bool CGWndTtlLoginWnd::CheckInput() {
  if (m_AccountEdit.IsCreated()) StoreEdit(m_AccountEdit, m_Account);
  if (m_PasswordEdit.IsCreated()) StoreEdit(m_PasswordEdit, m_Password);
  TWipedString<260> account, password;
  m_Account.GetString(account.Data(), account.Size());
  m_Password.GetString(password.Data(), password.Size());
  if (account.Empty()) return ErrorBox(this, 1922), false;
  // The suffix is refused anywhere in the account, not just at its end. An empty suffix must be
  // skipped because strstr finds an empty string in every text.
  if (!m_strSuffix.empty() && std::strstr(account.Data(), m_strSuffix.c_str()) != nullptr) {
    const std::u16string format = GetMsgText(1938);
    // Widens byte by byte, which is right for ASCII suffixes.
    const std::u16string suffix(m_strSuffix.begin(), m_strSuffix.end());
    ShowTtlErrorBox(this, FormatWString(format.c_str(), suffix.c_str()).c_str());
    return false;
  }
  if (std::strlen(account.Data()) >= kMaxAccountBytes) return ErrorBox(this, 1936), false;
  // The leftmost bad byte picks the message: "a B" reports the space, "B a" the capital. A
  // two-byte character is stopped at its lead byte, so its second byte is never judged alone.
  for (const char* p = account.Data(); *p != 0; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if ((c >= 'A' && c <= 'Z') || IsShiftJisLead(c)) return ErrorBox(this, 1937), false;
    if (c == ' ') return ShowTtlErrorBox(this, kNoHalfSpace), false;
  }
  if (password.Empty()) return ErrorBox(this, 1923), false;
  m_byKeep = m_KeepBox.GetCheck() == 1 ? 1 : 0;
  return true;
}

int CGWndTtlLoginWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && (a == kBackButton || a == kKeepBox || a == kOkButton)) {
    // The keep box only plays a sound here; its state is read later by CheckInput.
    if (a == kBackButton)
      WriteTitleRequest(kTtlReqLoginBack);
    else if (a == kKeepBox)
      GetUISystem()->PlayUISound4();
    else if (CheckInput())
      WriteTitleRequest(kTtlReqLoginOk);
    return GW_RESULT_HANDLED;
  }
  if (code == GWEN_RETURN) {
    // Enter in the account edit moves on to the password without checking anything. Enter from
    // another sender is consumed with no effect.
    if (sender == &m_AccountEdit)
      GetUISystem()->SetFocus(&m_PasswordEdit);
    else if (sender == &m_PasswordEdit && CheckInput())
      WriteTitleRequest(kTtlReqLoginOk);
    return GW_RESULT_HANDLED;
  }
  if (code == GWEN_TAB) {
    CGWBase* pFocus = GetUISystem()->GetFocus();
    // Tab switches between the two edits; from any other focus it goes to the account.
    GetUISystem()->SetFocus(pFocus == &m_AccountEdit ? static_cast<CGWBase*>(&m_PasswordEdit)
                                                     : &m_AccountEdit);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
