/*
 * Stacks the member list, a row of four buttons and a fold-out options panel, and sends the party
 * requests the buttons stand for. Positions all derive from the list's height, so SetMembers lays
 * the children out again after rebuilding the rows. Folding the panel changes the preferred size,
 * which the surrounding frame reads when it fits itself to the view.
 */
#include "CGWPartyWnd2.h"

#include "CActorCl.h"
#include "CGWPartyFrame.h"
#include "CGWUISystem.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "Social/CPartyManagerCl.h"


namespace {

// In the order of the button ids from kInvite on, since OnCreate pairs caption i with id kInvite +
// i.
constexpr uint32_t kCaptions[] = {2221, 2222, 2234, 2223};
constexpr int kStandardHeightMetric = 21;
constexpr int kButtonGap = 4;

}  // namespace

int CGWPartyWnd2::ButtonHeight() const {
  return Metric(kStandardHeightMetric);
}

// With a list of 100 and buttons of 21 the height is 127 folded, 263 with the options and 292 when
// the rename button shows too. The panel's visibility must therefore be settled before this is
// asked.
void CGWPartyWnd2::GetPreferredRect(RECT* out) {
  if (!IsOptionsShown()) {
    *out = RECT{0, 0, 160, m_List.Height() + ButtonHeight() + 6};
    return;
  }
  const int nRename = m_Options.IsRenameShown() ? ButtonHeight() + 8 : 0;
  *out = RECT{0, 0, 180, m_List.Height() + ButtonHeight() + 142 + nRename};
}

CGWButtonCtrl* CGWPartyWnd2::Button(uint32_t dwId) {
  // Ids outside 1009 to 1012 give null, which ShowButton and EnableButton ignore.
  return dwId >= kInvite && dwId <= kOptions ? &m_Buttons[dwId - kInvite] : nullptr;
}

void CGWPartyWnd2::ShowButton(uint32_t dwId, bool bShow) {
  if (CGWButtonCtrl* pButton = Button(dwId); pButton != nullptr && pButton->IsCreated())
    pButton->ShowWindow(bShow ? 1 : 0);
}

void CGWPartyWnd2::EnableButton(uint32_t dwId, bool bEnable) {
  if (CGWButtonCtrl* pButton = Button(dwId); pButton != nullptr && pButton->IsCreated())
    pButton->EnableWindow(bEnable);
}

int CGWPartyWnd2::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!m_List.Create(GetUISystem(), nullptr, 0, 0, CGWPartyMemberListWnd::kWidth, m_List.Height(),
                     GWS_CHILD | GWS_VISIBLE, 0, this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  for (uint32_t i = 0; i < 4; ++i)
    if (!m_Buttons[i].Create(GetUISystem(), GetMsgText(kCaptions[i]).c_str(), 0, 0, kButtonWidth, ButtonHeight(),
                             GWS_CHILD | GWS_VISIBLE, 0, this, this, kInvite + i, 0, 0))
      return GW_RESULT_FAIL;
  // Created without the visible style, so the view starts folded.
  if (!m_Options.Create(GetUISystem(), nullptr, 0, 0, 180, 160, GWS_CHILD, 0, this, this, kOptionsPanelId, 0, 0))
    return GW_RESULT_FAIL;
  Layout();
  return GW_RESULT_HANDLED;
}

void CGWPartyWnd2::Layout() {
  if (m_List.IsCreated()) m_List.SetWindowPos(0, 0, CGWPartyMemberListWnd::kWidth, m_List.Height(), 0);
  const int y = m_List.Height() + kButtonGap;
  // Four buttons of 40 fill the folded view's width of 160.
  for (uint32_t i = 0; i < 4; ++i)
    if (m_Buttons[i].IsCreated())
      m_Buttons[i].SetWindowPos(static_cast<int>(i) * kButtonWidth, y, kButtonWidth, ButtonHeight(), 0);
  if (m_Options.IsCreated()) m_Options.SetWindowPos(0, y + ButtonHeight() + 8, 0, 0, GW_SWP_NOSIZE);
}

void CGWPartyWnd2::ShowOptions(bool bShow) {
  if (m_Options.IsCreated()) m_Options.ShowWindow(bShow ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWPartyWnd2::SetMembers(const CPartyDataCl* pParty, uint64_t qwOwnId) {
  if (m_List.IsCreated()) m_List.Rebuild(pParty, qwOwnId);
  Layout();
}

int CGWPartyWnd2::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CPartyManagerCl* pParty = GetPartyManager();
  const CActorCl* pOwn = GsOwnActor();
  CGWUISystem* ui = GetUISystem();
  if (code != GWBN_CLICKED || pParty == nullptr || pOwn == nullptr || ui == nullptr)
    return CGWBase::OnCommand(code, a, b, c, sender);
  if (a == kInvite) {
    const uint64_t qwTarget = pOwn->m_qwTargetUid;
    // The own target must be another player's character; otherwise the click does nothing, without
    // a sound.
    if (qwTarget != 0 && qwTarget != pOwn->m_qwUid && IsPlayerCharaId(qwTarget) && pParty->CheckInvite() == 0) {
      ui->PlayUISound1();
      pParty->SendInvite(qwTarget);
      // Nothing in this class enables the button again; its owner does that through EnableButton.
      EnableButton(kInvite, false);
    }
  } else if (a == kLeave) {
    if (pParty->CheckDisband() == 0) {
      ui->PlayUISound3();
      pParty->SendDisband();
      EnableButton(kInvite, false);
    }
  } else if (a == kRank) {
    // The request goes out only if the check passes, and the sound tells success (0) from failure
    // (5).
    const bool bSent = pParty->CheckRankData() == 0 && pParty->SendRankDataReq();
    ui->PlayUISound(bSent ? 0 : 5);
  } else if (a == kOptions) {
    ui->PlayUISound6();
    ShowOptions(!IsOptionsShown());
    // Must follow the toggle, because the preferred size depends on whether the options are shown.
    // Under another kind of parent no refit happens.
    if (auto* pFrame = dynamic_cast<CGWPartyFrame*>(GetParent())) pFrame->FitToView();
  } else {
    return CGWBase::OnCommand(code, a, b, c, sender);
  }
  return GW_RESULT_HANDLED;
}
