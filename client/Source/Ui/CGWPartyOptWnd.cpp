/*
 * Builds three rows of paired check boxes and a rename button, and turns clicks on them into party
 * requests. A click sends a set request but ticks nothing here; ShowModes paints the boxes from
 * the party data it is given. The rename window is a member of this panel yet lives on the
 * desktop, so the panel has to close it when hidden and destroy it when destroyed.
 */
#include "CGWPartyOptWnd.h"

#include "CActorCl.h"
#include "CGWUISystem.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kShown = GWS_CHILD | GWS_VISIBLE;
constexpr uint32_t kLabels[] = {2227, 2228, 2229};
constexpr uint32_t kCaptions[] = {2215, 2216, 2217, 2218, 2219, 2220};
// Per group: the set kind its boxes send.
constexpr uint32_t kSetKinds[] = {CPartyManagerCl::kSetFollowMode, CPartyManagerCl::kSetExpMode,
                                  CPartyManagerCl::kSetLootMode};
constexpr uint32_t kMenuRenamable = 0x100;
constexpr uint32_t kRenameCaption = 2226;
constexpr uint32_t kRenameStyle = 0x20104582;

}  // namespace

int CGWPartyOptWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  const int f = GetFontHeight();
  // One group's pitch: with a font height of 12 it is 40, so the panels start at 18, 58 and 98 and
  // the rename button at 132.
  const int s = 2 * f + 16;
  for (int g = 0; g < 3; ++g) {
    if (!m_Panels[g].Create(ui, u"bkframe", 4, f + 6 + g * s, 172, f + 8, kShown, 0, this, this, 0, 0, 0) ||
        !m_Labels[g].Create(ui, GetMsgText(kLabels[g]).c_str(), 6, f + 4 + g * s - f, 172, f, kShown, 0, this,
                            this, 0, 0, 0))
      return GW_RESULT_FAIL;
    m_Labels[g].SetTextColor(kTextColor);
    for (int column = 0; column < 2; ++column) {
      const int i = 2 * g + column;
      if (!m_Checks[i].Create(ui, GetMsgText(kCaptions[i]).c_str(), column * 76 + 7, g * s + 8 + f,
                              column == 0 ? 72 : 90, f + 8, kShown, 0, this, this, kFirstCheck + i, 0, 0))
        return GW_RESULT_FAIL;
      m_Checks[i].SetTextColor(kTextColor);
    }
  }
  return m_Rename.Create(ui, GetMsgText(2230).c_str(), 4, 3 * s + 12, 172, Metric(kStandardHeightMetric),
                         GWS_CHILD, 0, this, this, kRename, 0, 0)
             ? GW_RESULT_HANDLED
             : GW_RESULT_FAIL;
}

int CGWPartyOptWnd::OnDestroy() {
  // The rename window's parent is the desktop, not this panel, so it is destroyed explicitly.
  if (m_RenameWnd.IsCreated()) m_RenameWnd.DestroyWindow();
  return CGWBase::OnDestroy();
}

void CGWPartyOptWnd::ShowModes(const CPartyDataCl& party, bool bLeader) {
  const int32_t modes[] = {party.m_nFollowMode, party.m_nExpMode, party.m_nLootMode};
  for (int g = 0; g < 3; ++g) {
    // Any mode other than 0 ticks the second box, so exactly one box of a pair is ticked.
    m_Checks[2 * g].SetCheck(modes[g] == 0 ? 1 : 0);
    m_Checks[2 * g + 1].SetCheck(modes[g] == 0 ? 0 : 1);
  }
  Check(1015).EnableWindow(party.m_pQuest == nullptr);
  Check(1016).EnableWindow(party.m_pQuest == nullptr);
  const bool bRename = bLeader && party.m_byRename != 0;
  m_Rename.ShowWindow(bRename ? GW_SW_NORMAL : GW_SW_HIDE);
  const CPartyManagerCl* pParty = GetPartyManager();
  if (bRename) m_Rename.EnableWindow(pParty != nullptr && (pParty->GetMenuState() & kMenuRenamable) != 0);
}

void CGWPartyOptWnd::OpenRename() {
  CGWUISystem* ui = GetUISystem();
  ui->PlayUISound6();
  // A window already waiting to be destroyed must not be shown again; it is destroyed at once
  // below, so that the same member can be created anew.
  if (m_RenameWnd.IsCreated() && !ui->IsDestroyPending(&m_RenameWnd)) {
    m_RenameWnd.ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
    return;
  }
  if (m_RenameWnd.IsCreated()) m_RenameWnd.DestroyWindow();
  RECT screen;
  // Screen coordinates are needed because the new window is placed on the desktop.
  GetWindowRect(&screen);
  CGWBase* pDesktop = ui->GetDesktop();
  if (m_RenameWnd.Create(ui, GetMsgText(kRenameCaption).c_str(), screen.left + 4, screen.top + 4, 200, 114,
                         kRenameStyle, 0, pDesktop, pDesktop, kRenameWndId, 0, 0))
    m_RenameWnd.ShowWindow(GW_SW_NORMAL | GW_SW_ACTIVATE);
}

int CGWPartyOptWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code != GWBN_CLICKED || a < kFirstCheck || a > kRename)
    return CGWBase::OnCommand(code, a, b, c, sender);
  if (a == kRename) {
    OpenRename();
    return GW_RESULT_HANDLED;
  }
  GetUISystem()->PlayUISound4();
  CPartyManagerCl* pParty = GetPartyManager();
  const CActorCl* pOwn = GsOwnActor();
  // Id 1016 gives index 3: group 1, the experience mode, with value 1. This relies on the ids
  // running in the order of kSetKinds.
  const uint32_t dwIndex = static_cast<uint32_t>(a) - kFirstCheck;
  // Without a party or the leader's right the click is still handled, but nothing is sent.
  if (pParty != nullptr && pOwn != nullptr && pOwn->m_dwPartyId != 0 && pParty->CheckLeaderOp() == 0)
    pParty->SendSet(kSetKinds[dwIndex / 2], 0, dwIndex % 2);
  return GW_RESULT_HANDLED;
}

int CGWPartyOptWnd::OnShowStateChanged() {
  if (!IsWindowVisible(false) && m_RenameWnd.IsCreated()) m_RenameWnd.Close();
  return CGWBase::OnShowStateChanged();
}
