/*
 * Draws one party member's row and turns mouse input on it into requests. SetMember stores who the
 * row stands for, and the actor is looked up by that id at each draw, so no pointer to it is held.
 * A left click asks for the member as target; a context menu, offered to the party's leader, comes
 * back through OnCommand as a request to the party manager. The row changes nothing itself when it
 * sends one.
 */
#include "CGWPartyMemberWnd.h"

#include "CActorCl.h"
#include "CGWMenu.h"
#include "CGWPopupMenu.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWViewportScope.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "Social/CPartyManagerCl.h"

namespace {

constexpr uint32_t kTextColor = 0xFF50463C;
constexpr uint32_t kLeaderColor = 0xFFE1C800;
constexpr int kNameX = 16;
constexpr int kLineH = 12;
constexpr int kGaugeW = 128;
constexpr uint32_t kMenuLeaderText = 2213;
constexpr uint32_t kMenuKickText = 2214;
constexpr uint32_t kMenuChoice = 6;
constexpr uint32_t kMenuFlags = 0;
constexpr uint32_t kLeftButton = 1;

}  // namespace

void CGWPartyMemberWnd::SetMember(uint64_t qwId, const std::u16string& name, bool bLeader) {
  m_qwId = qwId;
  m_strName = name;
  m_byLeader = bLeader ? 1 : 0;
  // Before creation the name is only stored, and OnCreate puts it into the control. Later calls,
  // as for a member already listed, update the text here.
  if (m_Name.IsCreated()) m_Name.SetTextAndColor(name.c_str(), kTextColor);
}

int CGWPartyMemberWnd::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  RECT client;
  GetClientRect(&client);
  CGWUISystem* ui = GetUISystem();
  if (!m_Name.Create(ui, m_strName.c_str(), kNameX, 0, client.right - kNameX, kLineH, GWS_CHILD | GWS_VISIBLE, 0,
                     this, this, 0, 0, 0))
    return GW_RESULT_FAIL;
  m_Name.SetTextColor(kTextColor);
  for (int i = 0; i < 2; ++i) {
    // The gauges start at y 12 and 20 and are 12 high, so they overlap by 4 pixels and end at 32,
    // inside the row's 33.
    if (!m_Gauges[i].Create(ui, nullptr, 0, kLineH + 8 * i, kGaugeW, kLineH, GWS_CHILD | GWS_VISIBLE, 0, this, this,
                            0, 0, 0))
      return GW_RESULT_FAIL;
    // Without its skin a gauge draws nothing; the row still names its member.
    m_Gauges[i].LoadGaugeSkin(nullptr);
  }
  m_Gauges[1].m_nKind = CGWGaugeCtrl::kTP;
  return GW_RESULT_HANDLED;
}

void CGWPartyMemberWnd::SyncGauges() {
  // A member may have no actor here; both gauges then get 0 instead of keeping old values.
  const CActorCl* pActor = GsFindActor(m_qwId);
  const CCharaStatus* pStatus = pActor != nullptr ? &pActor->GetStatus() : nullptr;
  m_Gauges[0].SetMax(pStatus != nullptr ? pStatus->m_nGaugeAMax : 0);
  m_Gauges[0].SetValue(pStatus != nullptr ? pStatus->m_nGaugeA : 0);
  m_Gauges[1].SetMax(pStatus != nullptr ? pStatus->m_nGaugeBMax : 0);
  m_Gauges[1].SetValue(pStatus != nullptr ? pStatus->m_nGaugeB : 0);
}

int CGWPartyMemberWnd::OnDraw(CGWDrawContext* ctx, uint32_t) {
  // Reading the status at each draw keeps the gauges current without any notice of a change.
  SyncGauges();
  if (m_byLeader == 0) return GW_RESULT_HANDLED;
  RECT client, visible;
  GetClientRect(&client);
  GetVisibleClientRect(&visible);
  // The scope object lives until the method returns, so the mark is filled while it is in place.
  CGWViewportScope viewport(ctx, visible);
  // The mark is built from screen coordinates, so the client rectangle is converted first. It is
  // 10 pixels square and ends at x 13, before the name at 16.
  ClientToScreenRect(&client);
  // The leader's mark beside the name.
  const RECT mark{client.left + 3, client.top + 2, client.left + 13, client.top + 12};
  CGWRenderSet::FillRect(ctx, &mark, kLeaderColor);
  return GW_RESULT_HANDLED;
}

int CGWPartyMemberWnd::OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) {
  const CActorCl* pOwn = GsOwnActor();
  if (buttons != kLeftButton || pOwn == nullptr) return CGWBase::OnButtonDown(buttons, keys, x, y);
  // A member who is already the target causes no new request, but the click still counts as
  // handled.
  if (pOwn->m_qwTargetUid != m_qwId) NetSendTarget(0, m_qwId, m_strName);
  return GW_RESULT_HANDLED;
}

int CGWPartyMemberWnd::OnContextMenu(uint32_t, int x, int y) {
  const CActorCl* pOwn = GsOwnActor();
  const CPartyManagerCl* pParty = GetPartyManager();
  const CPartyDataCl* pData = pParty != nullptr ? pParty->OwnParty() : nullptr;
  CGWUISystem* ui = GetUISystem();
  // For anyone but the leader the click is handled without a menu.
  if (pData == nullptr || pData->m_qwLeader != pOwn->m_qwUid || ui == nullptr) return GW_RESULT_HANDLED;
  CGWMenu menu;
  if (!menu.Create(ui)) return GW_RESULT_HANDLED;
  menu.AppendItem(kMenuFlags, kMenuLeader, GetMsgText(kMenuLeaderText).c_str(), 0, 0, nullptr);
  menu.AppendItem(kMenuFlags, kMenuKick, GetMsgText(kMenuKickText).c_str(), 0, 0, nullptr);
  // Passing this row as the last argument ties the choice to its member, whose id OnCommand then
  // sends.
  if (CGWPopupMenu* pPopup = ui->CreateContextPopup()) ui->TrackPopupMenu(pPopup, &menu, 5, x, y, 0, this);
  return GW_RESULT_HANDLED;
}

int CGWPartyMemberWnd::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  CPartyManagerCl* pParty = GetPartyManager();
  if (code == kMenuChoice && pParty != nullptr && (a == kMenuLeader || a == kMenuKick)) {
    // Both choices use the same request with this row's member id; only the kind differs.
    pParty->SendSet(a == kMenuLeader ? CPartyManagerCl::kSetLeader : CPartyManagerCl::kSetKick, m_qwId, 0);
    return GW_RESULT_HANDLED;
  }
  return CGWBase::OnCommand(code, a, b, c, sender);
}
