/*
 * Connects the chat commands to the running game. Each call looks up what it needs anew, such as
 * the own actor, the actor manager or the game context, and keeps no pointer between calls, so a
 * command typed while one of them is absent gets false, 0, null or an empty string, or does
 * nothing. Queries read the client's own state, while most actions hand a request to the network
 * senders. During a battle, name and target lookups switch from the field actors to the battle's
 * participants.
 */
#include "CChatCommandPortsCl.h"

#include "CActorCl.h"
#include "Battle/BattleLookup.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorManagerCl.h"
#include "CChatCommandSet.h"
#include "CChatDataCl.h"
#include "CChatPortsCl.h"
#include "CGameContextCl.h"
#include "CEmotionIconManager.h"
#include "CGameInterfaceCl.h"
#include "ChatLines.h"
#include "GameOptions.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CTechListCl.h"
#include "FormatWString.h"
#include "GsRecvCommon.h"
#include "Item/ItemNames.h"
#include "Item/ItemWindowData.h"
#include "NetRequestSenders.h"
#include "Social/CSearchManagerCl.h"
#include "SysMsgOutput.h"
#include "UserDataFiles.h"
#include "t_TechRecord.h"
#include "Ui/CGWEquipWnd.h"

#include <Gam_CNGameProperty.h>
#include <Sys_ExLogFile.h>

#include <cmath>
#include <limits>

namespace {

// The two options live in different stores: the cursor option with the game interface, the chat
// option with the player's options in the game context. The result is null while the owner does
// not exist.
qvk::CNGameProperty* OptionStore(EChatOption eOption) {
  if (eOption == EChatOption::ShowSysCursor)
    return g_pGameInterface != nullptr ? g_pGameInterface->m_pGameOption : nullptr;
  CGameContextCl* pContext = GsGame();
  return pContext != nullptr ? pContext->m_pPlayerOption : nullptr;
}

// The id fits only the store that OptionStore picks for the same option, so a new option needs its
// case in both functions.
int32_t OptionId(EChatOption eOption) {
  return eOption == EChatOption::ShowSysCursor ? int32_t{kOptShowSysCursor} : int32_t{kPlyOptEnterChatMode};
}

constexpr int32_t kCarriedRole = 2;

// The squared distance is enough to compare actors and saves the root: offsets 3 and 4 give 25.
float Distance2(const CActorCl& a, const CActorCl& b) {
  const float dx = a.m_fWorldX - b.m_fWorldX;
  const float dy = a.m_fWorldY - b.m_fWorldY;
  return dx * dx + dy * dy;
}

t_ChatCmdItem ItemAt(const CItemRecordCl& record, int32_t nIndex) {
  return {ToUIItemKey(record.Key()), nIndex};
}

// The battle the own character fights in, when it fights.
const CBtlActorManagerCl* OwnBattleActors() {
  // Null sends FindParticipant and GetCurrentTarget to the field actors. That also happens when
  // the own actor counts as in battle but the scene has no battle instance.
  const CActorCl* pOwn = GsOwnActor();
  const CBattleInstanceCl* pBattle = pOwn != nullptr && pOwn->IsInBattle() ? FindSceneBattle() : nullptr;
  return pBattle != nullptr ? pBattle->GetActors() : nullptr;
}

}  // namespace

bool CChatCommandPortsCl::GetOwn(t_ChatCmdOwn& out) {
  const CActorCl* pOwn = GsOwnActor();
  // On false the caller's struct is left untouched.
  if (pOwn == nullptr) return false;
  out.m_qwId = pOwn->m_qwUid;
  out.m_qwTargetId = pOwn->m_qwTargetUid;
  out.m_dwStatusFlags = pOwn->GetStatusFlags();
  out.m_dwModeFlags = pOwn->GetStatusFlags();
  out.m_dwPartyId = pOwn->m_dwPartyId;
  // The one carrying the own character comes first, then the one it carries; 0 when there is
  // neither.
  out.m_qwCarryPartnerId = pOwn->m_qwCarrier != 0 ? pOwn->m_qwCarrier : pOwn->m_qwCarried;
  out.m_bInBattle = pOwn->IsInBattle();
  out.m_bCanAct = pOwn->CanAct();
  const CGameContextCl* pContext = GsGame();
  // An icon entry under the own id counts as a balloon being shown.
  out.m_bShowsEmoteBalloon = pContext != nullptr && pContext->m_pEmotionIcons != nullptr &&
                             pContext->m_pEmotionIcons->Find(pOwn->m_qwUid) != nullptr;
  out.m_bFollowing = pOwn->m_nFollowState == 1;
  out.m_bCarried = pOwn->GetCarryRole() == kCarriedRole;
  return true;
}

const CChatCommandSet* CChatCommandPortsCl::GetCommandSet() {
  const CGameContextCl* pContext = GsGame();
  return pContext != nullptr ? pContext->m_pChatCommands : nullptr;
}

void CChatCommandPortsCl::SendChat(const std::u16string& text, const std::u16string& target, int nKind) {
  SendChatLine(text.c_str(), target.c_str(), nKind, 0, false);
}

std::u16string CChatCommandPortsCl::GetReplyTarget() {
  const CGameContextCl* pContext = GsGame();
  return pContext != nullptr && pContext->m_pChatData != nullptr ? pContext->m_pChatData->GetReplyTarget()
                                                                 : std::u16string();
}

void CChatCommandPortsCl::PutMsg(int nChatType, uint32_t dwColorId, uint32_t dwNumber,
                                 const std::vector<std::u16string>& args) {
  // The finished line goes through PutText, so its percent signs are not formatted a second time.
  PutText(nChatType, dwColorId, FormatChatMsg(dwNumber, args));
}

void CChatCommandPortsCl::PutText(int nChatType, uint32_t dwColorId, const std::u16string& text) {
  // The text is passed as an argument and not as the format, so a percent sign in it prints as it
  // stands.
  PutSysMsgF(nChatType, dwColorId, u"%s", text.c_str());
}

void CChatCommandPortsCl::PlayEmote(int32_t nEmote, bool bText, bool bTurn, int32_t nExtra) {
  // The extra value is cut to 16 bits, so 65536 would arrive as 0.
  if (CActorCl* pOwn = GsOwnActor()) pOwn->PlayEmote(nEmote, bText, bTurn, static_cast<uint16_t>(nExtra));
}

void CChatCommandPortsCl::RequestBalloon(uint32_t dwBalloon) {
  if (const CActorCl* pOwn = GsOwnActor()) NetSendBalloonReq(pOwn->m_qwUid, dwBalloon);
}

void CChatCommandPortsCl::SendPlayerMode(uint32_t dwMode, uint32_t dwValue) {
  NetSendPlayerModeReq(dwMode, dwValue);
}

void CChatCommandPortsCl::SendShowFlag(uint32_t dwKind, uint32_t dwOn) {
  NetSendShowFlag(dwKind, dwOn);
}

bool CChatCommandPortsCl::GetOption(EChatOption eOption) {
  const qvk::CNGameProperty* pStore = OptionStore(eOption);
  // A missing store reads as off, and any value but 0 as on.
  return pStore != nullptr && pStore->GetInt(OptionId(eOption)) != 0;
}

void CChatCommandPortsCl::SetOption(EChatOption eOption, bool bOn) {
  if (qvk::CNGameProperty* pStore = OptionStore(eOption)) pStore->SetInt(OptionId(eOption), bOn ? 1 : 0);
}

void CChatCommandPortsCl::SendLogout(uint32_t dwKind) {
  NetSendLogoutReq(dwKind);
}

// Compares the whole name, case included, and returns the first match in the manager's order. The
// own actor is not skipped here, unlike in PickTarget.
uint64_t CChatCommandPortsCl::FindActorByName(const std::u16string& name) {
  const CActorManagerCl* pActors = GsActorManager();
  if (pActors == nullptr) return 0;
  for (const auto& [qwId, pActor] : pActors->GetActors())
    if (pActor != nullptr && pActor->GetNameString() == name) return qwId;
  return 0;
}

// One pass collects the candidates for all three steps. Next and previous go by actor id, not by
// place on the screen, and need the actors to be walked in rising id order. With ids 3, 5 and 9
// and target 5, next is 9 and previous is 3; with target 9, next finds nothing higher and wraps to
// 3.
uint64_t CChatCommandPortsCl::PickTarget(int nStep) {
  const CActorManagerCl* pActors = GsActorManager();
  const CActorCl* pOwn = GsOwnActor();
  if (pActors == nullptr || pOwn == nullptr) return 0;
  const auto& actors = pActors->GetActors();
  const uint64_t qwCurrent = pOwn->m_qwTargetUid;
  uint64_t qwFirst = 0, qwLast = 0, qwNext = 0, qwPrev = 0, qwNearest = 0;
  float fBest = std::numeric_limits<float>::max();
  for (const auto& [qwId, pActor] : actors) {
    if (pActor == nullptr || pActor == pOwn) continue;
    if (qwFirst == 0) qwFirst = qwId;
    qwLast = qwId;
    // The first higher id is kept, while the line below keeps overwriting and so ends on the last
    // lower id.
    if (qwId > qwCurrent && qwNext == 0) qwNext = qwId;
    if (qwId < qwCurrent) qwPrev = qwId;
    // The strict comparison keeps the earlier actor when two are equally near.
    if (const float f = Distance2(*pOwn, *pActor); f < fBest) {
      fBest = f;
      qwNearest = qwId;
    }
  }
  // Without a current target (0), next gives the first actor and previous the last. With no other
  // actor around, each step gives 0.
  if (nStep > 0) return qwNext != 0 ? qwNext : qwFirst;
  if (nStep < 0) return qwPrev != 0 ? qwPrev : qwLast;
  return qwNearest;
}

void CChatCommandPortsCl::SendTarget(uint32_t dwAssist, uint64_t qwId) {
  NetSendTarget(static_cast<uint8_t>(dwAssist), qwId, u"");
}

void CChatCommandPortsCl::SendFollow(uint64_t qwTargetId, bool bOn) {
  NetSendFollowReq(qwTargetId, bOn);
}

void CChatCommandPortsCl::SendRelief() {
  NetSendReliefReq();
}

void CChatCommandPortsCl::SendSupport(uint64_t qwTargetId) {
  NetSendSupportBattle(qwTargetId);
}

uint32_t CChatCommandPortsCl::GetActorStatusFlags(uint64_t qwId) {
  const CActorCl* pActor = GsFindActor(qwId);
  return pActor != nullptr ? pActor->GetStatusFlags() : 0;
}

void CChatCommandPortsCl::SendSearch(const std::u16string& args) {
  CGameContextCl* pGame = GsGame();
  if (pGame != nullptr && pGame->m_pSearch != nullptr) pGame->m_pSearch->RequestSearch(args, false);
}

bool CChatCommandPortsCl::FindCarriedItem(const std::u16string& name, t_ChatCmdItem& out) {
  // A typed word holds no space: the name counts with or without its head.
  const CActorCl* pOwn = GsOwnActor();
  const CItemListCl* pItems = pOwn != nullptr ? pOwn->m_pItems.get() : nullptr;
  // The null test must stay ahead of Count(). An empty name ends the loop at once, so it cannot
  // match an item with an empty name.
  for (uint32_t i = 0; pItems != nullptr && !name.empty() && i < pItems->Count(); ++i) {
    const CItemRecordCl* pItem = pItems->GetAt(static_cast<int>(i));
    if (pItem == nullptr || (pItem->DisplayName() != name && pItem->Name() != name)) continue;
    // Of several items with the same name the lowest bag index wins; out is written only on a
    // match.
    out = ItemAt(*pItem, static_cast<int32_t>(i));
    return true;
  }
  return false;
}

bool CChatCommandPortsCl::GetWornItem(uint32_t dwSlot, t_ChatCmdItem& out) {
  const CActorCl* pOwn = GsOwnActor();
  const CItemRecordCl* pItem =
      pOwn != nullptr && pOwn->m_pEquipment != nullptr ? pOwn->m_pEquipment->FindByPlace(dwSlot) : nullptr;
  if (pItem == nullptr) return false;
  // For worn items the index field carries the slot number instead of a bag index.
  out = ItemAt(*pItem, static_cast<int32_t>(dwSlot));
  return true;
}

bool CChatCommandPortsCl::FindOwnSkill(const std::u16string& name, t_ChatCmdSkill& out) {
  const CActorCl* pOwn = GsOwnActor();
  const t_TechRecord* pTech =
      pOwn != nullptr && pOwn->m_pTechs != nullptr ? pOwn->m_pTechs->FindByName(name) : nullptr;
  // A missing own actor, a missing list and an unknown name all end here, with out unchanged.
  if (pTech == nullptr) return false;
  out = {pTech->m_dwId, pTech->m_bPassive};
  return true;
}

uint32_t CChatCommandPortsCl::FindEquipSlot(const std::u16string& word) {
  for (uint32_t dwSlot = 1; dwSlot <= CGWEquipWnd::kSlotCount; ++dwSlot) {
    const std::u16string number = FormatWString(u"%u", dwSlot);
    // Numbers are compared as text, so "4" finds slot 4 but "04" does not. The empty test keeps an
    // empty word from matching a slot with an empty name.
    if (word == number || (!word.empty() && word == GetEquipSlotName(static_cast<int32_t>(dwSlot)))) return dwSlot;
  }
  return 0;
}

bool CChatCommandPortsCl::IsEquipSlotWorn(uint32_t dwSlot) {
  const CActorCl* pOwn = GsOwnActor();
  // This tells whether the character's kind has the slot, not whether an item is in it. The slot's
  // range is not checked, so pass a number from FindEquipSlot that is not 0.
  return pOwn != nullptr && dwSlot != CGWEquipWnd::HiddenSlotOfJob(pOwn->m_adwCharaKind[5]);
}

uint64_t CChatCommandPortsCl::FindParticipant(const std::u16string& name) {
  const CBtlActorManagerCl* pBattle = OwnBattleActors();
  if (pBattle == nullptr) return FindActorByName(name);
  // In a battle a name that is not among the participants gives 0; the field actors are not tried.
  const CBtlActorCl* pActor = pBattle->FindByName(name);
  return pActor != nullptr ? pActor->m_qwUid : 0;
}

uint64_t CChatCommandPortsCl::GetCurrentTarget() {
  // The battle's target replaces the field target completely: with no target chosen in battle the
  // result is 0, even if the field actor still has one.
  if (const CBtlActorManagerCl* pBattle = OwnBattleActors()) {
    const CBtlActorCl* pOwn = pBattle->GetOwn();
    const CBtlActorCl* pTarget = pOwn != nullptr ? pOwn->GetTargetActor() : nullptr;
    return pTarget != nullptr ? pTarget->m_qwUid : 0;
  }
  const CActorCl* pOwn = GsOwnActor();
  return pOwn != nullptr ? pOwn->m_qwTargetUid : 0;
}

CPartyManagerCl* CChatCommandPortsCl::GetPartyManager() {
  CGameContextCl* pGame = GsGame();
  // The context can exist without a party manager, so callers must test the result for null; the
  // two getters below work the same way.
  return pGame != nullptr ? pGame->m_pParty : nullptr;
}

CCarryRequestCl* CChatCommandPortsCl::GetCarryRequest() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pCarryRequest : nullptr;
}

CUIRequestCl* CChatCommandPortsCl::GetUIRequest() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pUIRequest : nullptr;
}
