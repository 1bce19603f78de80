/*
 * Connects network message handling with the live game objects: some methods copy values out of
 * the own actor, the own character data, the floors and the shortcut bars, others pass orders on
 * to managers and windows, and ToOwner routes whole messages by their kind. The objects are looked
 * up again in each call, through helpers such as GsGame, GsOwnActor and GsOwnCharaData, rather
 * than remembered from one call to the next. Where a lookup finds nothing, the usual outcome is a
 * quiet return, with false, zero or null where a result is due.
 */
#include "CPlayHooksCl.h"

#include "CGWBtlScutFrame.h"
#include "CGWScutFrame.h"

#include "Battle/BattleWindows.h"

#include "Chat/CChatCommandPortsCl.h"
#include "Chat/CChatCommandSet.h"
#include "Chat/CChatDataCl.h"

#include "ActorReconcile.h"
#include "BattleBarOwners.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorQuadTree.h"
#include "CCarryRequestCl.h"
#include "CCharaLookCache.h"
#include "CCharaStatus.h"
#include "CFieldMapData.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "Social/CGuildManagerCl.h"
#include "Social/CPartyManagerCl.h"
#include "Social/CSearchManagerCl.h"
#include "CMyCharaDataCl.h"
#include "CPlaySessionCl.h"
#include "GsRecvCommon.h"
#include "NetRequestSenders.h"
#include "ItemWindowOwners.h"
#include "Craft/CraftWindowOwners.h"
#include "SkillWindowOwners.h"
#include "StatusWindowOwners.h"
#include "TradeWindowOwners.h"
#include "Growth/GrowthWindowOwners.h"
#include "CCookingListCl.h"
#include "CMyCharaManagerSetCl.h"
#include "Ui/CGWCookingFrame.h"
#include "Ui/CGWElementalRefine.h"
#include "Ui/CGWInventoryFrame.h"
#include "Ui/CGWPenInfo.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWRefine.h"
#include "Ui/CGWRepair.h"
#include "Ui/CGWShopFrame.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CGWUISystem.h"
#include "Ui/CGWVimmickFrame.h"

#include <Net_LeBytes.h>
#include <Sys_CNVec.h>

#include <cstring>

namespace {

// Where the actor check's menu answer holds the checked actor, the command
// mask and the menu's value.
constexpr size_t kMenuActorAt = 28, kMenuMaskAt = 48, kMenuValueAt = 52, kMenuAnswerSize = 56;
// The receive and request time stamps the refresh request compares.
constexpr int kHeardSlot = 3;
// CollectActorsAround reads this slot and SetRefreshAsked writes it; they have to agree, or a
// request just made would not show in the next collection.
constexpr int kAskedSlot = 4;
// Half the refresh area around the own actor, in world units.
constexpr float kAroundHalfWidth = 800.0f;
// Together with the half width this gives an area of 1,600 by 1,200 before it is clamped to the
// map.
constexpr float kAroundHalfHeight = 600.0f;
constexpr uint32_t kAroundMask =
    CActorQuadTree::MASK_SQUARE | CActorQuadTree::MASK_SET1 | CActorQuadTree::MASK_SET0;
// The motion argument of an emote played without one.
constexpr uint8_t kNoMotionArg = 0xFF;
// Floor flag bit 0: the own position may be shown.
constexpr uint32_t kFloorShowsPosition = 1;

// Gives the other side of the pair: for a carrier the actor it carries, for a carried actor its
// carrier, and 0 for an actor in neither role.
uint64_t CarryPartner(const CActorCl& actor) {
  switch (actor.GetCarryRole()) {
    case CNetPlayHooks::kCarrier:
      return actor.m_qwCarried;
    case CNetPlayHooks::kCarried:
      return actor.m_qwCarrier;
    default:
      return 0;
  }
}

}  // namespace

bool CPlayHooksCl::GetOwnPlayer(t_NetOwnPlayer& out) {
  CActorCl* pOwn = GsOwnActor();
  // Both the actor and the character data must exist, although just the actor is read below. On
  // false, out is left untouched.
  if (pOwn == nullptr || GsOwnCharaData() == nullptr) return false;
  out.m_pActor = pOwn;
  out.m_qwId = pOwn->m_qwUid;
  out.m_dwFloorId = pOwn->m_dwFloorId;
  out.m_qwBattleId = pOwn->m_qwBattleId;
  out.m_qwTargetId = pOwn->GetTargetUid();
  out.m_dwStatusFlags = pOwn->GetStatusFlags();
  out.m_dwPartyId = pOwn->m_dwPartyId;
  out.m_qwCarryPartnerId = CarryPartner(*pOwn);
  out.m_Name = pOwn->GetNameString();
  return true;
}

bool CPlayHooksCl::HasOwnCharaData() {
  return GsOwnCharaData() != nullptr;
}

CActorCl* CPlayHooksCl::FindActor(uint64_t qwId) {
  return GsFindActor(qwId);
}

bool CPlayHooksCl::GetActorName(uint64_t qwId, std::u16string& name) {
  const CActorCl* pActor = FindActor(qwId);
  if (pActor == nullptr) return false;
  name = pActor->GetNameString();
  return true;
}

qvk::t_NNetMessangerHandle* CPlayHooksCl::GetRequestLink(ENetOwnRequest eKind) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn == nullptr) return nullptr;
  // The returned pointer leads into the own character data and must not outlive it. The return
  // after the switch covers a value outside the three kinds.
  switch (eKind) {
    case ENetOwnRequest::PlayState:
      return &pOwn->m_PlayStateReq;
    case ENetOwnRequest::BattleCommand:
      return &pOwn->m_BattleCommandReq;
    case ENetOwnRequest::ReturnHome:
      return &pOwn->m_ReturnHomeReq;
  }
  return nullptr;
}

bool CPlayHooksCl::TakePendingPlayState(uint32_t& dwValue) {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  // Zero means nothing is pending. Reading also clears, so a stored 5 is handed out once and the
  // next call returns false.
  if (pOwn == nullptr || pOwn->m_dwPlayState == 0) return false;
  dwValue = pOwn->m_dwPlayState;
  pOwn->m_dwPlayState = 0;
  return true;
}

bool CPlayHooksCl::GetReturnPoint(uint32_t& dwPoint) {
  const CMyCharaDataCl* pOwn = GsOwnCharaData();
  if (pOwn == nullptr) return false;
  dwPoint = pOwn->m_adwReturnHome[0];
  return true;
}

bool CPlayHooksCl::GetPendingChoice(int32_t& nId, int32_t& nValue) {
  const CMyCharaDataCl* pOwn = GsOwnCharaData();
  // True says that the character data exists, not that a choice is pending; the caller has to
  // judge that from the two values.
  if (pOwn == nullptr) return false;
  nId = pOwn->m_nPendingChoiceId;
  nValue = pOwn->m_nPendingChoiceValue;
  return true;
}

void CPlayHooksCl::SetPendingChoice(int32_t nId, int32_t nValue) {
  if (CMyCharaDataCl* pOwn = GsOwnCharaData()) {
    pOwn->m_nPendingChoiceId = nId;
    pOwn->m_nPendingChoiceValue = nValue;
  }
}

void CPlayHooksCl::SetLastMemoTime(const FILETIME& time) {
  if (CMyCharaDataCl* pOwn = GsOwnCharaData()) {
    // The 64-bit time is split with the low half in entry 0 and the high half in entry 1; a reader
    // has to join them in that order.
    pOwn->m_adwFriendPair[0] = time.dwLowDateTime;
    pOwn->m_adwFriendPair[1] = time.dwHighDateTime;
  }
}

void CPlayHooksCl::CollectActorsAround(std::vector<t_RefreshCandidate>& out) {
  // Cleared before the checks, so an early return gives an empty list and not the actors of an
  // earlier call.
  out.clear();
  const CActorCl* pOwn = GsOwnActor();
  const CActorListCl* pList = pOwn != nullptr ? pOwn->GetList() : nullptr;
  // The map is needed to clamp the area and the quad tree to search it; a list that lacks either
  // yields no candidates.
  if (pList == nullptr || pList->GetFieldMap() == nullptr || pList->GetQuadTree() == nullptr) return;
  const qvk::CNVec2 centre = pOwn->GetWorldPos();
  qvk::CNVec2 rcMin;
  qvk::CNVec2 rcMax;
  // Around a centre of (1000, 1000) the unclamped area runs from 200 to 1800 in x and from 400 to
  // 1600 in y.
  pList->GetFieldMap()->GetClampedRect(&rcMin, &rcMax, centre, kAroundHalfWidth, kAroundHalfHeight);
  std::vector<CActorCl*> found;
  pList->GetQuadTree()->QueryRect(kAroundMask, centre, rcMin, rcMax, found);
  out.reserve(found.size());
  // Ids and times are copied, so the candidates stay usable after an actor is gone.
  // SetRefreshAsked finds the actor again by its id and does nothing when it has left.
  for (const CActorCl* pActor : found)
    out.push_back({pActor->m_qwUid, pActor->GetHeardTime(kHeardSlot), pActor->GetAskedTime(kAskedSlot)});
}

void CPlayHooksCl::SetRefreshAsked(uint64_t qwId, uint32_t dwNow) {
  if (CActorCl* pActor = FindActor(qwId)) pActor->SetAskedTime(kAskedSlot, dwNow);
}

void CPlayHooksCl::SetGameError(int nCode) {
  // The cast keeps the bits of a negative code: -1 is stored as 0xFFFFFFFF.
  if (CGameContextCl* pContext = GsGame()) pContext->SetError(static_cast<uint32_t>(nCode));
}

void CPlayHooksCl::OnCarryTimeout() {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pCarryRequest != nullptr) pContext->m_pCarryRequest->OnTimeout();
}

bool CPlayHooksCl::TakeFirstData() {
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  // The word doubles as a flag: the first call finds 0, sets 1 and returns true, and later calls
  // return false until the word is 0 again.
  if (pOwn == nullptr || pOwn->m_dwFirstData != 0) return false;
  pOwn->m_dwFirstData = 1;
  return true;
}

bool CPlayHooksCl::ClearFloorMarkers(uint32_t dwFloorId) {
  CFloorCl* pFloor = GsFindFloor(dwFloorId);
  // False tells the caller that the floor was not found, so no markers were cleared.
  // AddFloorMarker, in contrast, drops its marker silently in that case.
  if (pFloor == nullptr) return false;
  pFloor->ClearMarkers();
  return true;
}

void CPlayHooksCl::AddFloorMarker(uint32_t dwFloorId, uint64_t qwId, int16_t shCellX, int16_t shCellY,
                                  int8_t cA, int8_t cB) {
  // AddMarker takes the cell before the id, the reverse of this method's own order.
  if (CFloorCl* pFloor = GsFindFloor(dwFloorId)) pFloor->AddMarker(shCellX, shCellY, qwId, cA, cB);
}

void CPlayHooksCl::ApplyNodeRuns(uint32_t dwFloorId, uint32_t dwAttr, const uint8_t* pRuns, size_t uBytes) {
  const CFloorCl* pFloor = GsFindFloor(dwFloorId);
  CFieldMapData* pMap =
      pFloor != nullptr && pFloor->m_pActorList != nullptr ? pFloor->m_pActorList->GetFieldMap() : nullptr;
  // The runs are handed on unread, so uBytes has to be the true length of pRuns. The attribute
  // moves from before the data to the last place.
  if (pMap != nullptr) pMap->ApplyNodeRuns(pRuns, uBytes, dwAttr);
}

void CPlayHooksCl::PlayMovie(uint32_t dwId, const std::string& name) {
  if (CMyCharaDataCl* pOwn = GsOwnCharaData()) pOwn->PlayMovie(dwId, name);
}

void CPlayHooksCl::SetOwnFlag(bool bOn) {
  if (CActorCl* pOwn = GsOwnActor()) pOwn->m_byServerFlagByte = bOn ? 1 : 0;
}

void CPlayHooksCl::SetFollowState(int8_t cMode, uint32_t dwA, uint32_t dwB) {
  // Joins the two words into one 64-bit value with dwB as the upper half: dwA = 1 and dwB = 2 give
  // 0x0000000200000001.
  if (CActorCl* pOwn = GsOwnActor()) pOwn->SetFollow(cMode, (static_cast<uint64_t>(dwB) << 32) | dwA);
}

bool CPlayHooksCl::GetChatTokenValues(t_ChatTokenValues& out) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return false;
  const CCharaStatus& status = pOwn->GetStatus();
  // The two gauges of the status supply the values: gauge A fills the HP pair and gauge B the TP
  // pair.
  out.m_nHp = status.m_nGaugeA;
  out.m_nHpMax = status.m_nGaugeAMax;
  out.m_nTp = status.m_nGaugeB;
  out.m_nTpMax = status.m_nGaugeBMax;
  const CGameContextCl* pContext = GsGame();
  const CFloorCl* pFloor =
      pContext->m_pPlaySession != nullptr ? GsFindFloor(pContext->m_pPlaySession->m_dwFloorId) : nullptr;
  // Two separate answers: a floor that is found but has flag bit 0 clear is known, yet its
  // position is not to be shown. The cell below is filled in either way, so a reader has to look
  // at the flag first.
  out.m_bFloorKnown = pFloor != nullptr;
  out.m_bPositionShown = pFloor != nullptr && (pFloor->m_dwFlags & kFloorShowsPosition) != 0;
  const POINT cell = pOwn->GetCellPos();
  out.m_nCellX = cell.x;
  out.m_nCellY = cell.y;
  // Party members are numbered from 1, so slots 0 to 2 take members 1 to 3. Without a party
  // manager the names stay as the caller passed them.
  for (int i = 0; i < 3 && pContext->m_pParty != nullptr; ++i)
    out.m_PartyNames[i] = pContext->m_pParty->GetPartyMemberName(i + 1);
  return true;
}

void CPlayHooksCl::PlayOwnEmote(uint32_t dwEmoteNumber) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || !pOwn->CanAct()) return;
  // Just sends a request; the actor itself is not changed here. An actor that cannot act at this
  // moment sends nothing.
  NetSendMotionReq(pOwn->m_qwUid, dwEmoteNumber, kNoMotionArg);
}

bool CPlayHooksCl::HasCarryRole(CActorCl* pActor) {
  return pActor != nullptr && pActor->GetCarryRole() != kCarryNone;
}

void CPlayHooksCl::SetCarryLink(CActorCl* pActor, uint32_t dwValue, uint64_t qwCarrier, uint64_t qwCarried) {
  if (pActor != nullptr) pActor->SetCarry(dwValue, qwCarrier, qwCarried);
}

void CPlayHooksCl::UpdateOwnCarryPose() {
  if (CActorCl* pOwn = GsOwnActor()) pOwn->SitOnCarrier();
}

void CPlayHooksCl::PlaceOnCell(CActorCl* pActor, int16_t shCellX, int16_t shCellY) {
  // The leading :: picks the free function. Without it the name would find this member, whose
  // parameters do not fit, and the call would not build.
  if (pActor != nullptr) ::PlaceOnCell(*pActor, POINT{shCellX, shCellY}, std::nullopt);
}

CItemListCl* CPlayHooksCl::GetOwnItems(bool bCreate) {
  CActorCl* pOwn = GsOwnActor();
  // Creation happens before the pointer is read, so a caller that passes true gets the list made
  // here. With false the result may be null. Either way the actor keeps ownership, and the pointer
  // must not be deleted or kept beyond the actor.
  if (pOwn != nullptr && bCreate) pOwn->CreateItemList();
  return pOwn != nullptr ? pOwn->m_pItems.get() : nullptr;
}

CItemDataCl* CPlayHooksCl::GetOwnEquipment(bool bCreate) {
  CActorCl* pOwn = GsOwnActor();
  // The same scheme as in GetOwnItems: create on request, then lend out the pointer that the actor
  // owns.
  if (pOwn != nullptr && bCreate) pOwn->CreateEquipMap();
  return pOwn != nullptr ? pOwn->m_pEquipment.get() : nullptr;
}

// Every value has its case and none a default: a new owner operation
// that is not routed here does not build.
void CPlayHooksCl::ToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  CGameContextCl* pContext = GsGame();
  if (pContext == nullptr) return;
  // This may be null. The actor menu case tests it here, whereas the Forward functions receive it
  // as it is and have to deal with a null themselves.
  CGWUIManager* pUI = pContext->m_pUIManager;
  switch (eMsg) {
    case ENetOwnerMsg::PartyCreateRes:
    case ENetOwnerMsg::PartyDisbandRes:
    case ENetOwnerMsg::PartyInviteRes:
    case ENetOwnerMsg::PartyInvited:
    case ENetOwnerMsg::PartyInviteAsk:
    case ENetOwnerMsg::PartySetRes:
    case ENetOwnerMsg::PartyNameRes:
    case ENetOwnerMsg::PartyLeaveRes:
    case ENetOwnerMsg::PartyRankRes:
    case ENetOwnerMsg::PartyData:
    case ENetOwnerMsg::PartyItemBoxAdd:
    case ENetOwnerMsg::PartyLotStart:
    case ENetOwnerMsg::PartyLotEntry:
    case ENetOwnerMsg::PartyLotResult:
    case ENetOwnerMsg::PartyLotEnd:
      // A message for a manager that does not exist is dropped and not kept for later; the guild,
      // look and search cases below do the same.
      if (pContext->m_pParty != nullptr) pContext->m_pParty->OnOwnerMessage(eMsg, pMsg, uSize);
      return;
    case ENetOwnerMsg::GuildCreateRes:
    case ENetOwnerMsg::GuildDisbandRes:
    case ENetOwnerMsg::GuildDisbanded:
    case ENetOwnerMsg::GuildMessage:
    case ENetOwnerMsg::GuildCardRes:
    case ENetOwnerMsg::GuildKickRes:
    case ENetOwnerMsg::GuildLeaderRes:
    case ENetOwnerMsg::GuildRightsRes:
      if (pContext->m_pGuild != nullptr) pContext->m_pGuild->OnOwnerMessage(eMsg, pMsg, uSize);
      return;
    case ENetOwnerMsg::LookRes:
      if (pContext->m_pLookCache != nullptr) pContext->m_pLookCache->OnLookRes(pMsg, uSize);
      return;
    case ENetOwnerMsg::SearchRes:
      if (pContext->m_pSearch != nullptr) pContext->m_pSearch->OnSearchRes(pMsg, uSize);
      return;
    // The actor id takes 8 bytes from offset 28, and the words at 48 and 52 take 4 bytes each. The
    // last one ends at byte 56, which is therefore the least size accepted.
    case ENetOwnerMsg::OpenActorMenu:
      // A short answer opens nothing; the menu's words lie at its end.
      if (pUI != nullptr && uSize >= kMenuAnswerSize)
        pUI->OpenActorMenu(qvk::NGetLE64(pMsg + kMenuActorAt), qvk::NGetLE32(pMsg + kMenuMaskAt),
                           qvk::NGetLE32(pMsg + kMenuValueAt));
      return;
    case ENetOwnerMsg::SelectOpen:
    case ENetOwnerMsg::SelectHide:
    case ENetOwnerMsg::ReturnHomeShow:
    case ENetOwnerMsg::ReturnHomeHide:
    case ENetOwnerMsg::ReturnHomeEnable:
    case ENetOwnerMsg::ReturnHomeDisable:
    case ENetOwnerMsg::QuestInfo:
    case ENetOwnerMsg::QuestResetPage:
    case ENetOwnerMsg::CharaInfoRefresh:
    case ENetOwnerMsg::StatusName:
    case ENetOwnerMsg::StatusFlag:
    case ENetOwnerMsg::StatusSignboard:
      // The function called returns nothing, so this form both forwards the message and leaves the
      // switch, as in the window groups below.
      return ForwardToStatusWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::EnemyListShow:
    case ENetOwnerMsg::EnemyListHide:
      return ForwardToBattleWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::TechPageValue:
    case ENetOwnerMsg::ItemPageValue:
      return ForwardToBattleBar(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::ItemSlotInfo:
    case ENetOwnerMsg::OwnItemWindows:
      return ForwardToItemWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::RepairStart:
    case ENetOwnerMsg::ElmRefineStart:
    case ENetOwnerMsg::ElmRefineResult:
    case ENetOwnerMsg::RefineStart:
    case ENetOwnerMsg::RefineResult:
    case ENetOwnerMsg::RefineCheckRes:
      return ForwardToCraftWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::ShopSetup:
    case ENetOwnerMsg::ShopClose:
    case ENetOwnerMsg::BankSetup:
    case ENetOwnerMsg::BankClose:
    case ENetOwnerMsg::TradeOpen:
    case ENetOwnerMsg::TradeClose:
    case ENetOwnerMsg::TradeContents:
      return ForwardToTradeWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::CreatorSetup:
    case ENetOwnerMsg::CreatorClose:
    case ENetOwnerMsg::CreatorResult:
    case ENetOwnerMsg::CreatorRefused:
    case ENetOwnerMsg::CreatorState:
    case ENetOwnerMsg::GrowthItemInfo:
    case ENetOwnerMsg::GrowthTransferOpen:
    case ENetOwnerMsg::GrowthTransferClose:
    case ENetOwnerMsg::GrowthTransferOffer:
      return ForwardToGrowthWindows(pUI, eMsg, pMsg, uSize);
    case ENetOwnerMsg::TechFrameShow:
    case ENetOwnerMsg::SkillDeckSlots:
    case ENetOwnerMsg::SkillDescription:
    case ENetOwnerMsg::RelearnRefresh:
    case ENetOwnerMsg::RelearnAddTech:
      return ForwardToSkillWindows(pUI, eMsg, pMsg, uSize);
  }
}

namespace {

// Gives null both without a game and without a UI manager, so its callers need a single test.
CGWUIManager* UIManager() {
  CGameContextCl* pContext = GsGame();
  return pContext != nullptr ? pContext->m_pUIManager : nullptr;
}

}  // namespace

// The equipment figures of the inventory take the own actor's look again.
void CPlayHooksCl::SetFollowTarget(CActorCl* pOwn) {
  CGWUIManager* pUI = UIManager();
  CGWInventoryFrame* pInventory = pUI != nullptr ? pUI->GetInventoryFrm() : nullptr;
  if (pInventory != nullptr && pOwn != nullptr) pInventory->Equipment().SetCharaModel(*pOwn);
}

void CPlayHooksCl::ShowFollowFrame(bool bShow) {
  if (CGWUIManager* pUI = UIManager()) pUI->ShowFollowFrm(bShow);
}

void CPlayHooksCl::RequestPartyData(uint32_t dwPartyId) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pParty != nullptr) pContext->m_pParty->RequestPartyData(dwPartyId);
}

// The crafting windows open and close through their own operations, any
// other window is shown or hidden.
void CPlayHooksCl::ShowWindowById(uint32_t dwWindowId, bool bOpen) {
  // The play windows by their id, else a top-level window of the UI system.
  CGameContextCl* pContext = GsGame();
  if (pContext == nullptr) return;
  CGWBase* pWnd = pContext->m_pUIManager != nullptr ? pContext->m_pUIManager->GetPlayWindow(dwWindowId) : nullptr;
  // The UI system is asked just when the first lookup found nothing, so an id known to both
  // reaches the play window.
  if (pWnd == nullptr && pContext->m_pUISystem != nullptr)
    pWnd = pContext->m_pUISystem->FindTopLevelByCtrlID(dwWindowId);
  if (pWnd == nullptr) return;
  // Both the class and the id have to match. A window of this class under another id is not opened
  // through Open but falls through to the plain ShowWindow at the end; the two tests below work
  // alike.
  if (auto* pElm = dynamic_cast<CGWElementalRefine*>(pWnd); pElm != nullptr && dwWindowId == kWndElmRefine)
    return bOpen ? pElm->Open() : pElm->Close();
  if (auto* pRefine = dynamic_cast<CGWRefine*>(pWnd); pRefine != nullptr && dwWindowId == kWndRefine)
    return bOpen ? pRefine->Open() : pRefine->Close();
  if (auto* pRepair = dynamic_cast<CGWRepair*>(pWnd); pRepair != nullptr && dwWindowId == kWndRepair)
    return bOpen ? pRepair->Open() : pRepair->Close();
  pWnd->ShowWindow(bOpen ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CPlayHooksCl::CloseQuestWindow() {
  CGWUIManager* pUI = UIManager();
  if (CGWPenInfo* pQuest = pUI != nullptr ? pUI->GetPenInfoFrm() : nullptr) pQuest->Close(false);
}

bool CPlayHooksCl::IsShopWindowShown() {
  CGWUIManager* pUI = UIManager();
  const CGWShopFrame* pShop = pUI != nullptr ? pUI->GetShopFrm() : nullptr;
  // A shop window that does not exist counts as not shown.
  return pShop != nullptr && pShop->IsWindowVisible(false);
}

void CPlayHooksCl::ShowCarryFrame(bool bShow, const std::u16string& name, int nRole) {
  CGameContextCl* pContext = GsGame();
  // An empty name is passed on as a null pointer, whereas ShowCarryRequestBox below passes an
  // empty string as it is.
  if (pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->ShowCarryFrm(bShow, name.empty() ? nullptr : name.c_str(), nRole);
}

namespace {

CGWCookingFrame* CookingWindow() {
  CGameContextCl* pContext = GsGame();
  return pContext != nullptr && pContext->m_pUIManager != nullptr ? pContext->m_pUIManager->GetCookingFrm() : nullptr;
}

}  // namespace

void CPlayHooksCl::ShowCookingRecipe(uint32_t dwRecipeId, const t_CookingRecipe* pLearned) {
  CGWCookingFrame* pCooking = CookingWindow();
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  if (pCooking == nullptr || pSet == nullptr || pSet->m_pRecipes == nullptr) return;
  // The learned data is used just for a recipe the own list does not have yet. A recipe in the
  // list is shown by its id, even when pLearned is given. With neither, the method returns before
  // the window could open.
  if (pLearned != nullptr && pSet->m_pRecipes->Find(dwRecipeId) == nullptr)
    pCooking->ShowLearnedRecipe(*pLearned);
  else if (pSet->m_pRecipes->Find(dwRecipeId) != nullptr)
    pCooking->ShowRecipe(dwRecipeId);
  else
    return;
  // The recipe is chosen first, so a hidden window opens with it already set; a window already
  // visible is not shown a second time.
  if (!pCooking->IsWindowVisible(false)) pCooking->ShowWindow(GW_SW_NORMAL);
}

void CPlayHooksCl::ShowRecipeLimitBox() {
  if (CGWCookingFrame* pCooking = CookingWindow()) pCooking->ShowRecipeLimitBox();
}

void CPlayHooksCl::RefreshCookingWindow() {
  CGameContextCl* pContext = GsGame();
  // The own actor is looked up anew and passed along, with kOwnCooking telling the UI manager
  // which of the own character's windows to update.
  if (pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->UpdateOwnCharaWindows(GsOwnActor(), CGWUIManager::kOwnCooking);
}

void CPlayHooksCl::ShowCarryRequestBox(bool bShow, const std::u16string& asker) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->ShowCarryRequestBox(bShow, asker.c_str());
}

bool CPlayHooksCl::QueueHelpRequest(uint32_t dwRequester, uint32_t dwFile, uint32_t dwIndex) {
  CGameContextCl* pContext = GsGame();
  if (pContext == nullptr || pContext->m_pUIManager == nullptr) return false;
  // The cast gives null both for a missing window and for one of another class, so the line below
  // covers the two cases with one test.
  auto* pGuide = dynamic_cast<CGWVimmickFrame*>(pContext->m_pUIManager->GetPlayWindow(kWndVimmick));
  // False can also come from the window itself when it does not take the request, so the caller
  // cannot tell that from a missing window.
  return pGuide != nullptr && pGuide->QueueHelpRequest(dwRequester, int32_t(dwFile), int32_t(dwIndex));
}

void CPlayHooksCl::ShowTitleGiftBox(int nShow, const std::u16string& giver, const std::u16string& title) {
  CGameContextCl* pContext = GsGame();
  // Any nonzero nShow shows the box, -1 as well as 1. The texts are lent as pointers into the
  // caller's strings.
  if (pContext != nullptr && pContext->m_pUIManager != nullptr)
    pContext->m_pUIManager->ShowTitleGiftBox(nShow != 0, giver.c_str(), title.c_str());
}

int CPlayHooksCl::RunChatCommand(const std::u16string& line, std::u16string& out) {
  CGameContextCl* pContext = GsGame();
  const CActorCl* pOwn = GsOwnActor();
  // Returns 0 without touching out when the command set or the own actor is missing.
  if (pContext == nullptr || pContext->m_pChatCommands == nullptr || pOwn == nullptr) return 0;
  // The ports object lives just for this call, so nothing that runs the command may hold on to it
  // afterwards.
  CChatCommandPortsCl ports;
  // The :: is needed to reach the free function and not this method of the same name. The actor's
  // option word goes along with the line.
  return ::RunChatCommand(*pContext->m_pChatCommands, ports, pOwn->GetOptionWord(), line, out);
}

void CPlayHooksCl::SendChatText(const std::u16string& text, const std::u16string& whisper, int nMode,
                                uint32_t dwFlags) {
  CGameContextCl* pContext = GsGame();
  // Without the chat data the line is dropped, and the caller is not told.
  if (pContext != nullptr && pContext->m_pChatData != nullptr) pContext->m_pChatData->SendLine(text, whisper, nMode, dwFlags);
}

namespace {

// In battle the battle bar's inner bar, else the field bar.
CGWScutFrame* ShortcutBar(bool bBattle) {
  CGameContextCl* pContext = GsGame();
  if (pContext == nullptr || pContext->m_pUIManager == nullptr) return nullptr;
  if (!bBattle) return dynamic_cast<CGWScutFrame*>(pContext->m_pUIManager->GetPlayWindow(kWndScut));
  // The result is the address of the bar inside the battle frame, so it holds no longer than that
  // frame. A missing frame gives null, with no fall back to the field bar.
  auto* pBattleBar = dynamic_cast<CGWBtlScutFrame*>(pContext->m_pUIManager->GetPlayWindow(kWndBtlScut));
  return pBattleBar != nullptr ? &pBattleBar->Bar() : nullptr;
}

}  // namespace

bool CPlayHooksCl::GetShortcutBarPage(bool bBattle, uint32_t& dwPage) {
  const CGWScutFrame* pBar = ShortcutBar(bBattle);
  // Without a bar dwPage keeps the caller's value, so the result has to be tested before the page
  // is used.
  if (pBar == nullptr) return false;
  dwPage = static_cast<uint32_t>(pBar->GetPage());
  return true;
}

// Just the sign of nStep counts: -1 and -5 both turn a single page forward, and 0 turns back like
// 1.
void CPlayHooksCl::TurnShortcutBarPage(bool bBattle, int nStep) {
  CGWScutFrame* pBar = ShortcutBar(bBattle);
  if (pBar == nullptr) return;
  // The page-up key (step -1) shows the next page, page-down the previous.
  if (nStep < 0)
    pBar->NextPage();
  else
    pBar->PrevPage();
}
