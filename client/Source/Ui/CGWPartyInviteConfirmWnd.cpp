/*
 * Shows who sent a party invitation and passes the player's answer to the party manager.
 * SetInviter fills in the text once the view exists, and a click on either button reaches
 * OnCommand, which plays a sound and answers. The view does not hide itself; CGWPartyFrame::Update
 * does that.
 */
#include "CGWPartyInviteConfirmWnd.h"

#include "CGWUISystem.h"
#include "FormatWString.h"
#include "MsgText.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kInviteText = 2210;

}  // namespace

void CGWPartyInviteConfirmWnd::SetInviter(const char16_t* pszName) {
  // A name given before the text control exists is dropped, not kept for later, so the view must
  // be created first.
  if (pszName == nullptr || !m_Text.IsCreated()) return;
  m_Text.SetTextAndColor(FormatWString(GetMsgText(kInviteText).c_str(), pszName).c_str(), kTextColor);
}

int CGWPartyInviteConfirmWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  if (!m_Text.Create(ui, u"", 0, 4, 168, 36, GWS_CHILD | GWS_VISIBLE, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Text.SetTextColor(kTextColor);
  const uint32_t kCaptions[] = {2211, 2212};
  // The index gives both place and id: button 0 sits at x 0 with kAccept, button 1 at x 76 with
  // kAccept + 1, which must equal kDecline.
  for (uint32_t i = 0; i < 2; ++i)
    if (!m_Buttons[i].Create(ui, GetMsgText(kCaptions[i]).c_str(), static_cast<int>(i) * 76, 48, 60,
                             Metric(kStandardHeightMetric), GWS_CHILD | GWS_VISIBLE, 0, this, this, kAccept + i, 0,
                             0))
      return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWPartyInviteConfirmWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CPartyManagerCl* pParty = GetPartyManager();
  // Without a party manager there is nobody to answer, so the click goes to the base.
  if (code != GWBN_CLICKED || (a != kAccept && a != kDecline) || pParty == nullptr)
    return CGWBase::OnCommand(code, a, b, c, sender);
  GetUISystem()->PlayUISound(a == kAccept ? 0 : 3);
  pParty->AnswerInvite(a == kAccept);
  return GW_RESULT_HANDLED;
}
