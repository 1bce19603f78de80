/*
 * Chooses which of three child views the party window shows and sizes the window around it. Update
 * hides them all, picks one from the party manager's state, sets buttons and caption, and ends in
 * FitToView, which reads the views' visible bits. The create view is shown from OnShowWindow
 * instead, and the next Update hides it again. The invite button also depends on the current
 * target, so RefreshInviteButton works it out separately.
 */
#include "CGWPartyFrame.h"

#include "CActorCl.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "Social/CPartyManagerCl.h"
#include "Social/PartyRankData.h"

namespace {

constexpr uint32_t kPartyCaption = 7208;
constexpr uint32_t kInviteCaption = 2225;
// This bit and the next are tested in the party manager's menu state.
constexpr uint32_t kMenuInvitable = 0x02;
constexpr uint32_t kMenuRenamable = 0x100;

}  // namespace

int CGWPartyFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  CGWUISystem* ui = GetUISystem();
  // The views start without GWS_VISIBLE, so none shows until OnShowWindow or Update picks one. A
  // view that fails to create fails the whole frame.
  if (!m_CreateView.Create(ui, nullptr, 0, 0, 200, 300, GWS_CHILD, 0, this, this, kCreateViewId, 0, 0) ||
      !m_InviteView.Create(ui, nullptr, 0, 0, 200, 300, GWS_CHILD, 0, this, this, kInviteViewId, 0, 0) ||
      !m_PartyView.Create(ui, nullptr, 0, 0, 200, 400, GWS_CHILD, 0, this, this, kPartyViewId, 0, 0))
    return GW_RESULT_FAIL;
  return GW_RESULT_HANDLED;
}

int CGWPartyFrame::OnShowWindow(int cmd, int previousState) {
  const int nResult = CGWLayoutFrame::OnShowWindow(cmd, previousState);
  const CPartyManagerCl* pParty = GetPartyManager();
  // Goes on only when the frame is being shown, its previous state was 0 and a party may be
  // founded, which CheckCreate reports as 0.
  if (cmd == GW_SW_HIDE || previousState != 0 || pParty == nullptr || pParty->CheckCreate() != 0) return nResult;
  // The party view must be hidden before FitToView, which tests it first and would otherwise size
  // the frame for it.
  m_PartyView.ShowWindow(0);
  m_InviteView.ShowWindow(0);
  m_CreateView.ShowWindow(1);
  SetText(GetMsgText(kPartyCaption).c_str());
  FitToView();
  return nResult;
}

void CGWPartyFrame::Update() {
  if (!IsCreated()) return;
  // Hiding all three first means that without a manager or own actor nothing is shown, and
  // FitToView then leaves size and caption alone.
  m_PartyView.ShowWindow(0);
  m_InviteView.ShowWindow(0);
  m_CreateView.ShowWindow(0);
  CPartyManagerCl* pParty = GetPartyManager();
  const CActorCl* pOwn = GsOwnActor();
  if (pParty != nullptr && pOwn != nullptr && !pParty->IsInvitePending()) {
    m_PartyView.ShowWindow(1);
    const CPartyDataCl* pData = pParty->OwnParty();
    const bool bLeader = pData != nullptr && pData->m_qwLeader == pOwn->m_qwUid;
    // Without a party the button shows, as inviting can start one. In a party it needs a free
    // place, no quest and the own character as leader.
    const bool bInvite = pData == nullptr || (pData->MemberCount() < CPartyDataCl::kMaxMembers &&
                                              pData->m_pQuest == nullptr && bLeader);
    m_PartyView.ShowButton(CGWPartyWnd2::kInvite, bInvite);
    m_PartyView.ShowButton(CGWPartyWnd2::kLeave, pData != nullptr);
    m_PartyView.ShowButton(CGWPartyWnd2::kRank, pData != nullptr);
    m_PartyView.ShowButton(CGWPartyWnd2::kOptions, pData != nullptr);
    m_PartyView.SetMembers(pData, pOwn->m_qwUid);
    if (pData != nullptr) {
      m_PartyView.Options().ShowModes(*pData, bLeader);
    } else {
      // Without a party the options panel and the rank display have nothing to show, so both are
      // closed.
      m_PartyView.ShowOptions(false);
      if (CGameContextCl* pGame = GsGame(); pGame != nullptr && pGame->m_pUIManager != nullptr)
        pGame->m_pUIManager->ShowPartyRanks(false, false, {});
    }
    if (pParty->CheckInvite() == 0) RefreshInviteButton();
    // This caption is provisional: FitToView replaces it with the party's name when there is one.
    SetText(GetMsgText(kPartyCaption).c_str());
  } else if (pParty != nullptr && pOwn != nullptr) {
    SetText(GetMsgText(kInviteCaption).c_str());
    m_PartyView.ShowOptions(false);
    m_InviteView.ShowWindow(1);
  }
  FitToView();
}

void CGWPartyFrame::FitToView() {
  RECT preferred{};
  if ((m_PartyView.GetStyle() & GWS_VISIBLE) != 0)
    m_PartyView.GetPreferredRect(&preferred);
  else if ((m_CreateView.GetStyle() & GWS_VISIBLE) != 0)
    m_CreateView.GetPreferredRect(&preferred);
  else if ((m_InviteView.GetStyle() & GWS_VISIBLE) != 0)
    m_InviteView.GetPreferredRect(&preferred);
  else
    return;
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The border is the window size less the client size, so the view gets exactly the client area
  // it wants. With a window of 216 x 330 around a client of 200 x 300, the 200 x 74 create view
  // makes the frame 216 x 104.
  const int nBorderW = (window.right - window.left) - (client.right - client.left);
  const int nBorderH = (window.bottom - window.top) - (client.bottom - client.top);
  SetSize(preferred.right + nBorderW, preferred.bottom + nBorderH);
  const CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pParty != nullptr ? pParty->OwnParty() : nullptr;
  // While an invitation waits, the caption set by Update stays. The name is shortened to the
  // view's width.
  if (pData != nullptr && !pParty->IsInvitePending() && !pData->m_Name.empty()) {
    std::u16string caption;
    EllipsizeText(&caption, pData->m_Name.c_str(), preferred.right, GetWindowFont());
    SetText(caption.c_str());
  }
}

void CGWPartyFrame::RefreshInviteButton() {
  if ((m_PartyView.GetStyle() & GWS_VISIBLE) == 0) return;
  const CPartyManagerCl* pParty = GetPartyManager();
  const CActorCl* pOwn = GsOwnActor();
  bool bEnable = false;
  // The menu state must allow inviting and the own character must be out of battle. The target
  // must then be another player whose actor is present, out of battle, without a party and not
  // already a member.
  if (pParty != nullptr && pOwn != nullptr && (pParty->GetMenuState() & kMenuInvitable) != 0 &&
      pOwn->m_qwBattleId == 0) {
    const uint64_t qwTarget = pOwn->m_qwTargetUid;
    const CActorCl* pTarget = GsFindActor(qwTarget);
    const CPartyDataCl* pData = pParty->OwnParty();
    bEnable = IsPlayerCharaId(qwTarget) && qwTarget != pOwn->m_qwUid && pTarget != nullptr &&
              pTarget->m_qwBattleId == 0 && pTarget->m_dwPartyId == 0 &&
              (pData == nullptr || pData->FindMember(qwTarget) == nullptr);
  }
  m_PartyView.EnableButton(CGWPartyWnd2::kInvite, bEnable);
}

void CGWPartyFrame::SetInviteName(const char16_t* pszName) { m_InviteView.SetInviter(pszName); }

void CGWPartyFrame::EnableButtons(bool bEnable) {
  m_CreateView.Form().Ok().EnableWindow(bEnable);
  // Inviting is switched off even when bEnable is true, since only RefreshInviteButton checks the
  // target. Call that afterwards to get the button back.
  m_PartyView.EnableButton(CGWPartyWnd2::kInvite, false);
  m_PartyView.EnableButton(CGWPartyWnd2::kLeave, bEnable);
  const CPartyManagerCl* pParty = GetPartyManager();
  m_PartyView.Options().RenameButton().EnableWindow(bEnable && pParty != nullptr &&
                                                    (pParty->GetMenuState() & kMenuRenamable) != 0);
}
