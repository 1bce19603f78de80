/*
 * Runs the eight-button circle menu and steers the separate member list window from it. Apart from
 * the last seen circle id, no circle state is kept: the rank and card checks look up the own
 * circle again on use. A click goes through OnCommand to OnButton, which opens the member list in
 * a mode or raises the disband box, whose answer comes back to OnCommand. Refresh and OnGuildRes
 * keep both windows in step with the equipped card and with arriving circle data. Hiding the menu
 * hides the list as well.
 */
#include "CGWGuildMenuFrame.h"

#include "CActorCl.h"
#include "CGWGuildFrame.h"
#include "CGWModelessMsgBox.h"
#include "CGWPlayWindows.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CItemRecordCl.h"
#include "GsRecvCommon.h"
#include "Social/CGuildManagerCl.h"
#include "Social/GuildTexts.h"
#include "Social/GuildWindowLinks.h"

#include <win32.h>

#include <new>

namespace {

constexpr int kButtonWidth = 64;
constexpr int kStandardHeightMetric = 21;
constexpr uint32_t kBoxType = 0x213;
// Five minutes: the age at which circle data is asked for again while the windows are in use.
// Opening the menu uses the much shorter kStaleMs, five seconds.
constexpr uint32_t kOldMs = 300000;
constexpr uint32_t kStaleMs = 5000;
constexpr uint32_t kNotACardId = 40003;

struct t_ButtonPlace {
  const char16_t* pszCaption;
  int x;
  int nRow;  // y = row × (b + 8)
};
// Indexed by button id minus kList, so the order must follow EButton and not the screen: the last
// two entries sit in the top row. With b = 20, row 2 lands at y = 2 × 28 = 56.
constexpr t_ButtonPlace kPlaces[] = {
    {u"一覧", 5, 1},     {u"会話", 77, 1}, {u"権限", 5, 2},    {u"除名", 77, 2},
    {u"交代", 5, 3},     {u"解散", 77, 3}, {u"ＢＢＳ", 5, 0}, {u"イベント", 77, 0},
};

// Null when the game context or UI manager is not there, or when the window in that slot is not a
// CGWGuildFrame. Callers have to expect null.
CGWGuildFrame* MemberList() {
  CGameContextCl* pGame = GetGameContext();
  return pGame != nullptr && pGame->m_pUIManager != nullptr
             ? dynamic_cast<CGWGuildFrame*>(pGame->m_pUIManager->GetPlayWindow(kWndGuild))
             : nullptr;
}

bool Visible(const CGWBase* pWnd) { return CGWBase::IsCreated(pWnd) && pWnd->IsWindowVisible(false); }

void HideMemberList() {
  if (CGWBase* pList = MemberList(); Visible(pList)) pList->ShowWindow(GW_SW_HIDE);
}

}  // namespace

CGWGuildMenuFrame::~CGWGuildMenuFrame() {
  // A box still waiting would send its answer to this menu, so it goes first. OnCommand clears
  // m_pBox on an answer, which keeps a finished box from being touched here.
  if (CGWBase::IsCreated(m_pBox)) m_pBox->DestroyWindow();
}

int CGWGuildMenuFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  const int b = Metric(kStandardHeightMetric);
  for (uint32_t i = 0; i < 8; ++i) {
    if (!m_Buttons[i].Create(GetUISystem(), kPlaces[i].pszCaption, kPlaces[i].x, kPlaces[i].nRow * (b + 8),
                             kButtonWidth, b, GWS_CHILD | GWS_VISIBLE, 0, this, this, kList + i, 0, 0))
      return GW_RESULT_FAIL;
    // Stays disabled until the menu is shown and UpdateButtons has looked at the own rank.
    m_Buttons[i].EnableWindow(false);
  }
  return GW_RESULT_HANDLED;
}

void CGWGuildMenuFrame::Toggle() {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || pOwn->m_pEquipment == nullptr) return;
  // Tested before the card, so an open menu can still be closed after the card was taken off.
  if (IsWindowVisible(false)) {
    OnCommand(1, 0, 0, 0, this);
    return;
  }
  if (GetEquippedCard(*pOwn) == nullptr) {
    PutGuildMsg(u"サークル会員証を装備してください");
    return;
  }
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound6();
  ShowWindow(GW_SW_NORMAL);
}

void CGWGuildMenuFrame::UpdateButtons() {
  const t_OwnCircle circle = FindOwnCircle();
  const bool bMember = circle.pSelf != nullptr && circle.pData->m_dwState != CGuildDataCl::kStateDissolved;
  // Someone who is no member gets the expelled rank, which matches neither leader test below. This
  // also counts on pSelf being set only together with pData.
  const uint32_t dwRank = bMember ? circle.pSelf->Rank() : CGuildMemberCl::kRankExpelled;
  const bool bLeader = dwRank == CGuildMemberCl::kRankLeader;
  Button(kList).EnableWindow(bMember);
  Button(kTalk).EnableWindow(bMember);
  Button(kExpel).EnableWindow(bLeader || dwRank == CGuildMemberCl::kRankSubLeader);
  Button(kRights).EnableWindow(bLeader);
  Button(kLeader).EnableWindow(bLeader);
  Button(kDisband).EnableWindow(bLeader);
}

void CGWGuildMenuFrame::RequestInfoIfOld(const CGuildDataCl& data) {
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (pGuilds != nullptr && IsGuildDataOlder(&data, kOldMs)) pGuilds->RequestInfo(data.m_dwId);
}

void CGWGuildMenuFrame::Refresh() {
  const t_OwnCircle circle = FindOwnCircle();
  CGuildManagerCl* pGuilds = GetGuildManager();
  if (circle.pOwn == nullptr || circle.pOwn->m_pEquipment == nullptr || pGuilds == nullptr) return;
  // No data and known as disbanded: asking the server again would be pointless, so the hidden
  // branch below skips the request.
  const bool bGone = circle.dwId != 0 && circle.pData == nullptr && pGuilds->IsDisbanded(circle.dwId);
  if (!IsWindowVisible(false)) {
    if (circle.dwId != 0 && circle.pData == nullptr && !bGone) pGuilds->RequestInfo(circle.dwId);
  } else if (circle.pCard == nullptr || circle.pCard->SrcId() == kNotACardId) {
    // A record whose SrcId is kNotACardId counts as no card at all.
    ShowWindow(GW_SW_HIDE);
  } else if (bGone || (circle.pData != nullptr && circle.pData->m_dwState == CGuildDataCl::kStateDissolved)) {
    HideMemberList();
  } else if (!Visible(MemberList())) {
    if (circle.pSelf != nullptr) RequestInfoIfOld(*circle.pData);
  } else if (m_dwSeenId == circle.dwId) {
    if (circle.pData != nullptr) RequestInfoIfOld(*circle.pData);
  } else {
    // The card now belongs to another circle than at the last call, so the list would show the
    // wrong members. With 7 seen before and 9 now, the list hides and 9 is stored below; reopened,
    // it takes the age check instead.
    HideMemberList();
  }
  m_dwSeenId = circle.dwId;
}

void CGWGuildMenuFrame::OnGuildRes(uint32_t dwId, uint32_t /*dwResult*/) {
  const t_OwnCircle circle = FindOwnCircle();
  if (!IsWindowVisible(false) || circle.pOwn == nullptr) return;
  if (circle.pCard == nullptr) {
    ShowWindow(GW_SW_HIDE);
    return;
  }
  // An answer about some other circle changes nothing on screen.
  if (circle.dwId != dwId) return;
  UpdateButtons();
  CGWGuildFrame* pList = MemberList();
  if (!Visible(pList)) return;
  const bool bMember = circle.pSelf != nullptr && circle.pData->m_dwState != CGuildDataCl::kStateDissolved &&
                       circle.pSelf->Rank() != CGuildMemberCl::kRankExpelled;
  const uint32_t dwRank = bMember ? circle.pSelf->Rank() : CGuildMemberCl::kRankExpelled;
  const uint32_t dwMode = pList->GetMode();
  const bool bLeaderMode = dwMode == CGWGuildFrame::kModeRights || dwMode == CGWGuildFrame::kModeLeader;
  const bool bHead = dwRank == CGuildMemberCl::kRankLeader || dwRank == CGuildMemberCl::kRankSubLeader;
  // The list stays open only while the rank still allows its mode. A leader who became sub-leader
  // loses the list in kModeLeader but keeps it in kModeExpel.
  if (!bMember || (bLeaderMode && dwRank != CGuildMemberCl::kRankLeader) ||
      (dwMode == CGWGuildFrame::kModeExpel && !bHead))
    pList->ShowWindow(GW_SW_HIDE);
  else
    pList->RefillIfShown(dwId);
}

void CGWGuildMenuFrame::OpenGuildFrame(uint32_t dwMode) {
  CGWGuildFrame* pList = MemberList();
  if (!CGWBase::IsCreated(pList)) return;
  if (Visible(pList) && pList->GetMode() == dwMode) {
    pList->OnCommand(1, 0, 0, 0, pList);
    return;
  }
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound6();
  pList->SetMode(dwMode);
}

void CGWGuildMenuFrame::CloseGuildFrame() {
  if (CGWBase* pList = MemberList(); Visible(pList)) pList->OnCommand(1, 0, 0, 0, pList);
}

void CGWGuildMenuFrame::AskDisband() {
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return;
  if (!pBox->Create(GetUISystem(), kDisbandBox, u"確認(解散)", u"解散しますか？", kBoxType, nullptr, this, 0)) {
    delete pBox;
    return;
  }
  // Stored only after Create succeeded, so the destructor does not meet a deleted box.
  m_pBox = pBox;
}

void CGWGuildMenuFrame::OnButton(uint32_t dwId) {
  const t_OwnCircle circle = FindOwnCircle();
  if (circle.pOwn == nullptr || circle.pOwn->m_pEquipment == nullptr || circle.pCard == nullptr) {
    PutGuildMsg(guildtext::kWearCard);
    return;
  }
  if (circle.pData == nullptr) {
    const CGuildManagerCl* pGuilds = GetGuildManager();
    // A circle known as disbanded gives no message.
    if (pGuilds != nullptr && !pGuilds->IsDisbanded(circle.dwId)) PutGuildMsg(guildtext::kNotMember);
    return;
  }
  if (circle.pSelf == nullptr) {
    PutGuildMsg(guildtext::kNotMember);
    return;
  }
  // Mode values have gaps, so button ids are mapped by position: kExpel is 4, index 3, mode 5.
  // Needs kList to kLeader to stay consecutive and in this order.
  constexpr uint32_t kModes[] = {CGWGuildFrame::kModeList, CGWGuildFrame::kModeTalk, CGWGuildFrame::kModeRights,
                                 CGWGuildFrame::kModeExpel, CGWGuildFrame::kModeLeader};
  if (dwId >= kList && dwId <= kLeader) {
    OpenGuildFrame(kModes[dwId - kList]);
  } else if (dwId == kDisband) {
    // The list closes before the rank is checked, so this happens for members who may not disband
    // too.
    CloseGuildFrame();
    if (circle.pSelf->Rank() == CGuildMemberCl::kRankLeader)
      AskDisband();
    else
      PutGuildMsg(guildtext::kDisbandLeaderOnly);
  }
}

int CGWGuildMenuFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  if (code == GWBN_CLICKED && GetGuildManager() != nullptr && a >= kList && a <= kEvent)
    OnButton(static_cast<uint32_t>(a));
  if (code == GWN_MSGBOX_ANSWER) {
    m_pBox = nullptr;
    if (a == kDisbandBox && b == 1) {
      // Hiding the menu also takes the member list away through OnShowWindow, before the request
      // goes out.
      ShowWindow(GW_SW_HIDE);
      if (CGuildManagerCl* pGuilds = GetGuildManager()) pGuilds->RequestDisband();
    }
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

int CGWGuildMenuFrame::OnShowWindow(int cmd, int previousState) {
  // Only a change from state 0 refreshes the buttons and asks for data; showing an already shown
  // menu does not.
  if (cmd != GW_SW_HIDE && previousState == 0) {
    UpdateButtons();
    RequestOwnCircleIfOlder(kStaleMs);
  } else if (cmd == GW_SW_HIDE) {
    HideMemberList();
  }
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}
