// The quest window while the own party's quest runs: the remaining time, the
// companion, the reward icons, and giving the quest up.
#include "CGWPenInfo.h"

#include "CActorCl.h"
#include "CGWModelessMsgBox.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CItemSrcParamCl.h"
#include "CStaticGameDataCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"
#include "ItemWindowCommon.h"
#include "Social/CPartyDataCl.h"
#include "Social/CPartyManagerCl.h"
#include "Social/CPenDataCl.h"

#include <Net_LeBytes.h>

#include <new>

namespace {

// The first refresh uses red for the dashes of a quest without a limit, and black is for the
// companion lines.
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000;
constexpr uint32_t kBoxType = 0x213;
constexpr size_t kNameMax = 32;
constexpr int32_t kFromQuest = 2;

// The own party's quest, or null.
CPenDataCl* OwnQuest() {
  // The quest still belongs to the party data, so Refresh, CheckQuest and OnDraw each ask for it
  // anew and none of them keeps the pointer.
  const CActorCl* pOwn = GsOwnActor();
  CPartyManagerCl* pParty = GetPartyManager();
  if (pOwn == nullptr || pParty == nullptr || pOwn->m_dwPartyId == 0) return nullptr;
  CPartyDataCl* pData = pParty->OwnParty();
  return pData != nullptr ? pData->m_pQuest.get() : nullptr;
}

// Null for id 0, without loaded tables, or when the id is not found. With bRequire a miss also
// calls Require, but this call still returns null.
const t_ItemSrcParam* ItemDef(uint32_t dwItemId, bool bRequire) {
  CGameContextCl* pGame = GsGame();
  CItemSrcParamCl* pDefs = pGame != nullptr ? pGame->m_pItemSrcParam : nullptr;
  if (pDefs == nullptr || dwItemId == 0) return nullptr;
  const t_ItemSrcParam* pDef = pDefs->Find(dwItemId);
  if (pDef == nullptr && bRequire) pDefs->Require(dwItemId);
  return pDef;
}

// The companion's line: its name, level and job.
std::u16string CompanionLine(const CActorCl& npc) {
  std::u16string line = npc.GetNameString().substr(0, kNameMax) + u":";
  line += FormatWString(u"LV:%d  ", static_cast<int>(npc.GetStatus().m_dwWord0));
  // Job 0 or missing static data leaves the line ending after the level.
  const int nJob = static_cast<int>(npc.m_adwCharaKind[5]);
  if (nJob != 0 && g_pGameInterface != nullptr && g_pGameInterface->m_pStaticData != nullptr) {
    std::u16string job;
    line += g_pGameInterface->m_pStaticData->GetJobName(job, nJob);
  }
  return line;
}

}  // namespace

// Called from OnDraw as well, so everything after the first-time steps must bear being repeated at
// each redraw.
void CGWPenInfo::Refresh() {
  CPenDataCl* pQuest = OwnQuest();
  if (pQuest == nullptr) {
    if (m_bQuestShown) Close(true);
    return;
  }
  // Minimised before the first time text, so that a running quest never
  // shows the offer's "制限時間".
  const bool bFirst = !m_bQuestShown;
  if (bFirst) SetState(kMinimised);
  const int32_t nLeftMs = pQuest->GetRemainingTime();
  m_bNoLimit = nLeftMs < 0;
  // A negative remaining time means no limit. Otherwise the milliseconds are cut to whole seconds:
  // 61999 gives 61.
  m_dwSeconds = m_bNoLimit ? 0 : static_cast<uint32_t>(nLeftMs) / 1000;
  if (bFirst && m_bNoLimit) m_Time.SetTextAndColor(TimeText(kDetails, true, 0).c_str(), kRed);
  UpdateTimeText();
  m_Companion.Clear();
  m_Companion.AddColorLine(u"同伴NPC\n", kBlack);
  // Neither pointer is checked, because OwnQuest has just returned a quest through the same
  // manager and party.
  const CPartyDataCl* pParty = GetPartyManager()->OwnParty();
  // The companion is looked up as the party's first member. If its actor is not found, only the
  // heading stands.
  if (!pParty->m_Members.empty())
    if (const CActorCl* pNpc = GsFindActor(pParty->m_Members.front().m_qwId))
      m_Companion.AddColorLine(CompanionLine(*pNpc).c_str(), kBlack);
  if (bFirst) {
    m_bQuestShown = true;
    ShowWindow(GW_SW_NORMAL);
  }
  FillRewards(*pQuest);
}

// The list is emptied and refilled at each refresh, so icons do not pile up.
void CGWPenInfo::FillRewards(const CPenDataCl& quest) {
  m_Rewards.DeleteAllItems();
  for (const t_PenItemOne& entry : quest.m_Items) {
    // With a limit of 4, a fifth entry gets no icon.
    if (m_Rewards.GetItemCount() >= m_nRewardLimit) break;
    // An entry holds little-endian 32-bit values: the item id at 0, the count at 4, and the two
    // inputs of the icon lookup at 8 and 12.
    const uint32_t dwItemId = qvk::NGetLE32(&entry[0]);
    const int32_t nCount = static_cast<int32_t>(qvk::NGetLE32(&entry[4]));
    const uint32_t dwIcon =
        GetCategoryIconIndex(static_cast<int32_t>(qvk::NGetLE32(&entry[8])), qvk::NGetLE32(&entry[12]));
    // An unknown item gets an empty name and is not requested here, since this runs with the
    // redraws. The right click does the requesting.
    const t_ItemSrcParam* pDef = ItemDef(dwItemId, false);
    m_Rewards.InsertItem(-1, 1, dwIcon, 0, pDef != nullptr ? pDef->m_BaseItem.DisplayName().c_str() : u"", nCount,
                         dwItemId, 0);
  }
}

void CGWPenInfo::CheckQuest() {
  if (OwnQuest() == nullptr) Close(true);
}

int CGWPenInfo::OnDraw(CGWDrawContext* ctx, uint32_t param) {
  // Pulling the data before the base class draws keeps the time running without a timer. An offer
  // is left alone, and the quest test keeps Refresh from closing the window during a draw.
  if ((m_nState == kDetails || m_nState == kMinimised) && OwnQuest() != nullptr) Refresh();
  return CGWBase::OnDraw(ctx, param);
}

void CGWPenInfo::OnGiveUp() {
  if (m_bNoLimit) {
    SendGiveUp();
    return;
  }
  // An earlier question is dismissed first, so m_pGiveUpBox only has one box to follow.
  CloseGiveUpBox();
  auto* pBox = new (std::nothrow) CGWModelessMsgBox;
  if (pBox == nullptr) return;
  if (!pBox->Create(GetUISystem(), kGiveUpBox, u"クエスト放棄確認",
                    u"クエストを放棄しますか？\n放棄しますと、しばらくクエストを\n受けることができません。", kBoxType,
                    this, this, 0)) {
    // A box that could not be created is still owned here and has to be freed.
    delete pBox;
    return;
  }
  m_pGiveUpBox = pBox;
}

bool CGWPenInfo::SendGiveUp() {
  CPartyManagerCl* pParty = GetPartyManager();
  return pParty != nullptr && pParty->SendQuestGiveUp();
}

void CGWPenInfo::CloseGiveUpBox() {
  CGWBase* pBox = m_pGiveUpBox;
  // Cleared before the box is notified, so that a second call finds nothing left to close.
  m_pGiveUpBox = nullptr;
  if (CGWBase::IsCreated(pBox)) pBox->PostNotify(pBox, 1, 0, 0, 0, this);
}

int CGWPenInfo::OnShowWindow(int cmd, int previousState) {
  // However the window comes to be hidden, the open question goes with it.
  if (cmd == GW_SW_HIDE) CloseGiveUpBox();
  return CGWBase::OnShowWindow(cmd, previousState);
}

bool CGWPenInfo::OnRewardRightClick(const POINT* pClient) {
  // Both bits are compared at once: the window must be visible and not disabled.
  if ((GetStyle() & (GWS_VISIBLE | GWS_DISABLED)) != GWS_VISIBLE || pClient == nullptr) return false;
  const CGWIconViewItem* pIcon = m_Rewards.ItemPtrFromPoint(pClient);
  if (pIcon == nullptr) return false;
  // An icon without an item id still takes the click, though it shows nothing.
  if (pIcon->data[0] == 0) return true;
  // A definition not yet there is requested and nothing is shown; a later click shows it once it
  // can be found.
  if (const t_ItemSrcParam* pDef = ItemDef(pIcon->data[0], true))
    itemwnd::ShowItemInfo(&pDef->m_BaseItem, kFromQuest, pIcon->count, 0);
  return true;
}
