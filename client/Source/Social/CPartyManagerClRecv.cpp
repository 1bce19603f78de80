// The party manager's server messages: the party state, the answers to its
// requests and the invitations to the own character.
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CPartyManagerCl.h"
#include "GsRecvCommon.h"
#include "LotWindowLinks.h"
#include "NetRequestLink.h"
#include "PartyRankData.h"
#include "PartyStateMessage.h"
#include "ServerAsk.h"
#include "SysMsgOutput.h"
#include "Ui/CGWPenInfo.h"
#include "Ui/CGWUIManager.h"
#include "Ui/CInfoIconList.h"
#include "WireText.h"

#include <Net_LeBytes.h>

#include <cstring>

using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr int kChatType = 14;
constexpr size_t kNameUnits = 32;
constexpr size_t kPartyNameUnits = 14;
// The sizes must cover the last field a handler reads. A create answer ends with the party name at
// 44, 14 units of two bytes, so 72; the invite answer's name at 36 has 32 units, so 100; the
// invitation's party name at 96 gives 124.
constexpr size_t kCreateResSize = 72;
constexpr size_t kDisbandResSize = 28;
constexpr size_t kInviteResSize = 100;
constexpr size_t kInviteResultSize = 36;
constexpr size_t kInviteAskSize = 124;
constexpr size_t kSetResSize = 44;
constexpr size_t kNameResSize = 56;
constexpr size_t kRankDataHead = 32;
constexpr size_t kRankResSize = 28;
constexpr size_t kItemBoxHead = 28;
constexpr size_t kItemBoxEntry = 16;

enum EPartyEvent : uint32_t { kEventJoined = 1, kEventLeft = 2, kEventThree = 3, kEventRemoved = 4 };

CGWUIManager* UIManager() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pUIManager : nullptr;
}

// An actor the client does not hold at the moment is passed over.
void SetActorParty(uint64_t qwId, uint32_t dwNumber) {
  if (CActorCl* pActor = GsFindActor(qwId)) pActor->m_dwPartyId = dwNumber;
}

// The text of an empty or a named party.
void PutPartyMsg(uint32_t dwColor, uint32_t nEmpty, uint32_t nNamed, const std::u16string& name) {
  if (name.empty())
    PutSysMsg(kChatType, dwColor, nEmpty);
  else
    PutSysMsg(kChatType, dwColor, nNamed, name.c_str());
}

}  // namespace

void CPartyManagerCl::UpdateWindows() const {
  if (CGWUIManager* pUI = UIManager()) pUI->UpdatePartyWindows();
}

void CPartyManagerCl::ClearLots() {
  LotWindowReset();
  LotNotice(false);
  m_Lots.Clear();
}

bool CPartyManagerCl::TakeAnswer(int nKind, size_t uSize, size_t uNeed) {
  // An answer of another kind leaves the waiting request untouched. After true the caller must
  // reach EndAnswer on every path, so the handlers below do not return early; after false it must
  // not call it, as a short answer has been released here already.
  if (!IsLinkBusy() || m_nKind != nKind) return false;
  if (uSize >= uNeed) return true;
  GsLog("game server: party answer of %zu bytes dropped, %zu needed\n", uSize, uNeed);
  EndAnswer();
  return false;
}

void CPartyManagerCl::EndAnswer() {
  m_nKind = kReqNone;
  CancelNetRequest(&m_Link);
}

// ---- the party state ----

void CPartyManagerCl::OnPartyData(const uint8_t* pMsg, size_t uSize) {
  CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return;
  t_PartyState state;
  // The message is read into a state of its own first, so a damaged one leaves the known parties
  // as they were.
  if (!ReadPartyState(pMsg, uSize, pOwn->m_qwUid, state)) {
    GsLog("game server: party state of %zu bytes dropped (damaged records)\n", uSize);
    return;
  }
  // Either test is enough: a party just joined may list the own character while the own actor
  // still carries party number 0.
  const bool bOwnParty = (pOwn->m_dwPartyId != 0 && pOwn->m_dwPartyId == state.m_dwNumber) || state.m_bListsOwn;
  // The old record is about to be destroyed, so its quest's remaining time is saved here and given
  // to the new quest below, which counts on from the present moment. Without an old quest it is 0.
  int32_t nQuestLeft = 0;
  if (CPartyDataCl* pOld = FindParty(state.m_dwNumber); pOld != nullptr && pOld->m_pQuest != nullptr)
    nQuestLeft = pOld->m_pQuest->GetRemainingTime();
  // The record is replaced as a whole, never patched, so a pointer got earlier from FindParty is
  // dead from here on. A state with no members stops at this erase and so removes the party.
  m_Parties.erase(state.m_dwNumber);
  CPartyDataCl* pParty = nullptr;
  if (state.m_shCount > 0 && state.m_dwNumber > 0) {
    auto pNew = std::make_unique<CPartyDataCl>();
    pNew->m_dwNumber = state.m_dwNumber;
    pNew->m_Name = state.m_Name;
    pNew->m_nExpMode = state.m_cExpMode;
    pNew->m_nLootMode = state.m_cLootMode;
    pNew->m_nFollowMode = state.m_cFollowMode;
    pNew->m_byRename = state.m_byRename;
    pNew->m_dwWord2 = state.m_dwWord2;
    // The plain pointer stays good after the move, because the map takes over the same object.
    pParty = pNew.get();
    m_Parties[state.m_dwNumber] = std::move(pNew);
  }
  // The steps also run when no record was built: member steps then do nothing, but an event such
  // as the last member's leaving must still be reported and must still clear the actor's party
  // number.
  for (const t_PartyStep& step : state.m_Steps) ApplyStep(step, state.m_dwNumber, bOwnParty, pParty, state.m_Name);
  if (pParty != nullptr) {
    if (state.m_pQuest != nullptr) {
      state.m_pQuest->m_dwStartMs = timeGetTime();
      state.m_pQuest->m_nRemainingMs = nQuestLeft;
      pParty->m_pQuest = std::move(state.m_pQuest);
      // The party's quest shows in the quest window.
      if (CGWUIManager* pUI = UIManager(); pUI != nullptr && CGWBase::IsCreated(pUI->GetPenInfoFrm()))
        pUI->GetPenInfoFrm()->Refresh();
    }
    pParty->SetLeader(state.m_qwLeader);
    pParty->m_dwWord1 = state.m_dwWord1;
    // The modes and the name are printed from the new record, so this has to follow its filling.
    if (bOwnParty) PrintChanges(state.m_byChanges, *pParty);
  }
  UpdateWindows();
  if (CGWUIManager* pUI = UIManager()) {
    pUI->RefreshPartyWnd();
    pUI->UpdatePenInfo();
  }
}

void CPartyManagerCl::ApplyStep(const t_PartyStep& step, uint32_t dwNumber, bool bOwnParty, CPartyDataCl* pParty,
                                const std::u16string& partyName) {
  if (step.m_ushKind == kPartyRecEvent) {
    const CActorCl* pOwn = GsOwnActor();
    // The number is looked up anew for each event because earlier steps of the same message can
    // change it: a member step may have set it, and the own leaving or removal sets it to 0, after
    // which further events are passed over. The own actor is not null here, as OnPartyData has
    // returned without one.
    if (pOwn->m_dwPartyId != 0 && pOwn->m_dwPartyId == dwNumber) ApplyEvent(step, bOwnParty, partyName);
    return;
  }
  // A member the record does not take has no further effect: neither its actor nor the lottery's
  // member ids are touched.
  if (pParty == nullptr || !pParty->AddMember(step.m_Member)) return;
  const uint64_t qwId = step.m_Member.m_qwId;
  if (CActorCl* pActor = GsFindActor(qwId)) {
    pActor->m_dwPartyId = dwNumber;
  } else if (bOwnParty) {
    // A member of the own party without an actor here is asked for on the own actor's floor.
    // Members of other parties are not requested.
    CNetContextCl* pNet = GetNetContext();
    if (pNet != nullptr && pNet->m_pGameNet != nullptr)
      pNet->m_pGameNet->FindActorOrRequest(qwId, GsOwnActor()->m_dwFloorId, true);
  }
  if (bOwnParty) m_Lots.AddMemberId(qwId);
}

void CPartyManagerCl::ApplyEvent(const t_PartyStep& step, bool bOwnParty, const std::u16string& partyName) {
  const uint64_t qwId = step.m_Member.m_qwId;
  const bool bSelf = qwId == GsOwnActor()->m_qwUid;
  const char16_t* pszName = step.m_Member.m_Name.c_str();
  switch (step.m_dwEvent) {
    // The own joining names the party, or uses the text for a nameless one; another's joining
    // names the member.
    case kEventJoined:
      if (bSelf)
        PutPartyMsg(80, 1441, 1418, partyName);
      else
        PutSysMsg(kChatType, 80, 1419, pszName);
      if (bOwnParty) m_Lots.AddMemberId(qwId);
      return;
    case kEventLeft:
      // The actor loses its party number before the text is put out. For the own character this
      // also ends the events of this message, since ApplyStep compares that number.
      SetActorParty(qwId, 0);
      if (bSelf)
        PutPartyMsg(87, 1440, 1409, partyName);
      else
        PutSysMsg(kChatType, 87, 1420, pszName);
      if (bOwnParty) m_Lots.RemoveMemberId(qwId);
      return;
    case kEventThree:
      PutSysMsg(kChatType, 84, 1421, pszName);
      return;
    case kEventRemoved:
      SetActorParty(qwId, 0);
      if (bSelf) {
        PutSysMsg(kChatType, 87, 1422, pszName);
        // With the own character out of the party its lotteries no longer concern it, so the rows,
        // the notice and the list go together.
        ClearLots();
      } else {
        PutSysMsg(kChatType, 87, 1423, pszName);
      }
      if (bOwnParty) m_Lots.RemoveMemberId(qwId);
      return;
    default:
      return;
  }
}

void CPartyManagerCl::PrintChanges(uint8_t byChanges, const CPartyDataCl& party) const {
  const struct {
    uint8_t byBit;
    int32_t nMode;
    uint32_t nZero, nOne;
  } modes[] = {{0x01, party.m_nExpMode, 1424, 1425},
               {0x02, party.m_nLootMode, 1426, 1427},
               {0x04, party.m_nFollowMode, 1428, 1429}};
  // A mode is told only when its bit is set and its value is 0 or 1. With byChanges 0x05,
  // experience mode 1 and follow mode 0, texts 1425 and 1428 appear and the loot mode stays
  // unmentioned.
  for (const auto& m : modes) {
    if ((byChanges & m.byBit) == 0) continue;
    if (m.nMode == 0) PutSysMsg(kChatType, 84, m.nZero);
    if (m.nMode == 1) PutSysMsg(kChatType, 84, m.nOne);
  }
  if ((byChanges & 0x08) != 0) PutSysMsg(kChatType, 84, 1439, party.m_Name.c_str());
  if ((byChanges & 0x10) != 0) PutSysMsg(kChatType, 84, 1443);
}

// ---- answers ----

void CPartyManagerCl::OnCreateRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqCreate, uSize, kCreateResSize)) return;
  CActorCl* pOwn = GsOwnActor();
  const int16_t nResult = MessageResult(pMsg);
  // Without an own actor nothing is built or printed, but the branch still runs on to EndAnswer so
  // that the request is released.
  if (pOwn == nullptr) {
  } else if (nResult == -86) {
    PutSysMsg(kChatType, 85, 1438);
  } else if (nResult == -85 || nResult == -84 || nResult == -78) {
    PutSysMsg(kChatType, 85, 1435);
  } else if (nResult != 0) {
    // A party already known under this number, perhaps from a party state that came first, is left
    // alone.
    PutSysMsg(kChatType, 85, 1408);
  } else if (const uint32_t dwNumber = NGetLE32(pMsg + 24); dwNumber > 0 && FindParty(dwNumber) == nullptr) {
    // The record starts with the own character as its one member, put together from the own actor
    // and the answer. A later party state for this number replaces it completely.
    auto pParty = std::make_unique<CPartyDataCl>();
    pParty->m_dwNumber = dwNumber;
    pParty->m_Name = ReadWireText(pMsg + 44, kPartyNameUnits);
    pOwn->m_dwPartyId = dwNumber;
    CPartyMemberCl own;
    own.m_qwId = pOwn->m_qwUid;
    own.m_dwAreaWord = pOwn->m_dwFloorId;
    own.m_Name = pOwn->GetNameString().substr(0, kNameUnits);
    own.m_nRank = static_cast<int32_t>(NGetLE32(pMsg + 40));
    pParty->AddMember(own);
    pParty->SetLeader(NGetLE64(pMsg + 28));
    pParty->m_dwWord1 = NGetLE32(pMsg + 36);
    m_Lots.AddMemberId(own.m_qwId);
    // The text must come before the move into the map, which leaves pParty null.
    PutSysMsg(kChatType, 86, 1407, pParty->m_Name.c_str());
    m_Parties[dwNumber] = std::move(pParty);
  }
  EndAnswer();
  UpdateWindows();
}

void CPartyManagerCl::OnDisbandRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqDisband, uSize, kDisbandResSize)) return;
  CActorCl* pOwn = GsOwnActor();
  const int16_t nResult = MessageResult(pMsg);
  // Only -76 has a refusal text; other failures just release the request and leave the party as it
  // is.
  if (pOwn != nullptr && nResult == -76) {
    PutSysMsg(kChatType, 85, 1410);
  } else if (pOwn != nullptr && nResult == 0) {
    // The party is found through the member id in the answer, not the own actor's number. Its name
    // is printed before the erase, which destroys it.
    if (CPartyDataCl* pParty = FindPartyOfMember(NGetLE64(pMsg + 16))) {
      PutPartyMsg(87, 1440, 1409, pParty->m_Name);
      m_Parties.erase(pParty->m_dwNumber);
    }
    ClearLots();
    pOwn->m_dwPartyId = 0;
  }
  EndAnswer();
  UpdateWindows();
}

void CPartyManagerCl::OnInviteRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqInvite, uSize, kInviteResSize)) return;
  // The flag is set again only on result 0: the invitation then stands with the other player until
  // OnInviteResult clears it.
  m_byInviteOut = 0;
  if (GsOwnActor() != nullptr) {
    const std::u16string name = ReadWireText(pMsg + 36, kNameUnits);
    switch (MessageResult(pMsg)) {
      case 0:
        PutSysMsg(kChatType, 82, 1411, name.c_str());
        m_byInviteOut = 1;
        break;
      case -75:
        PutSysMsg(kChatType, 82, 1412, name.c_str());
        break;
      case -74:
        PutSysMsg(kChatType, 85, 1413, name.c_str());
        break;
      case -73:
        PutSysMsg(kChatType, 85, 1414, name.c_str());
        break;
      default:
        PutSysMsg(kChatType, 85, 1415);
        break;
    }
  }
  EndAnswer();
  UpdateWindows();
}

void CPartyManagerCl::OnInviteResult(const uint8_t* pMsg, size_t uSize) {
  // There is no TakeAnswer here, because OnInviteRes has already released the request; this is the
  // other player's later decision and may come while a different request waits.
  if (uSize < kInviteResultSize) return;
  m_byInviteOut = 0;
  if (MessageResult(pMsg) != 0) {
    if (const CActorCl* pActor = GsFindActor(NGetLE64(pMsg + 28)))
      PutSysMsg(kChatType, 81, 1417, pActor->GetNameString().c_str());
    else
      PutSysMsg(kChatType, 85, 1415);
  }
  if (CGWUIManager* pUI = UIManager()) {
    pUI->RefreshPartyWnd();
    pUI->UpdatePartyWindows();
    pUI->ShowPartyWnd(true);
  }
}

void CPartyManagerCl::OnInviteAsk(const uint8_t* pMsg, size_t uSize) {
  if (uSize < kInviteAskSize || GsOwnActor() == nullptr) return;
  t_Invite invite;
  for (int i = 0; i < 4; ++i) invite.m_adwWords[i] = NGetLE32(pMsg + 12 + 4 * i);
  invite.m_dwWord = NGetLE32(pMsg + 28);
  invite.m_Inviter = ReadWireText(pMsg + 32, kNameUnits);
  invite.m_PartyName = ReadWireText(pMsg + 96, kPartyNameUnits);
  // A zero word cannot be kept, since IsInvitePending reads it as no invitation; such a message
  // takes the declining path too.
  if (IsInvitePending() || invite.m_dwWord == 0) {
    // One invitation at a time: a second one is declined at once.
    const t_Invite kept = m_Invite;
    // SendInviteAnswer is not told which invitation it answers, so the new one stands in m_Invite
    // for the call and the kept one is put back afterwards with its arrival time unchanged.
    m_Invite = invite;
    SendInviteAnswer(kAnswerDecline);
    m_Invite = kept;
  } else {
    // The arrival stamp is what the 15 second limit is counted from, so it is set only for the
    // invitation that is kept.
    invite.m_dwArrival = ServerAskStamp();
    m_Invite = invite;
    if (m_Invite.m_PartyName.empty())
      PutSysMsg(kChatType, 82, 1442, m_Invite.m_Inviter.c_str());
    else
      PutSysMsg(kChatType, 82, 1416, m_Invite.m_Inviter.c_str(), m_Invite.m_PartyName.c_str());
    if (CGWUIManager* pUI = UIManager()) {
      pUI->SetPartyName(m_Invite.m_Inviter.c_str());
      pUI->ShowInfoIcon(CInfoIconList::kParty);
    }
  }
  UpdateWindows();
}

void CPartyManagerCl::OnSetRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqSet, uSize, kSetResSize)) return;
  // Success prints nothing here; the changed modes are told by PrintChanges when the party state
  // arrives.
  if (GsOwnActor() != nullptr && MessageResult(pMsg) != 0) {
    const uint32_t dwKind = NGetLE32(pMsg + 28);
    if (dwKind == kSetLeader || dwKind == kSetKick) {
      const CPartyDataCl* pParty = FindParty(NGetLE32(pMsg + 24));
      const CPartyMemberCl* pMember = pParty != nullptr ? pParty->FindMember(NGetLE64(pMsg + 32)) : nullptr;
      // A refusal about a member who is no longer listed passes without a text.
      if (pMember != nullptr) PutSysMsg(kChatType, 85, dwKind == kSetLeader ? 1430 : 1431, pMember->m_Name.c_str());
    } else if (dwKind >= kSetExpMode && dwKind <= kSetFollowMode) {
      // The three modes have texts in a row: kind 3 gives 1432, kind 4 gives 1433 and kind 5 gives
      // 1434.
      PutSysMsg(kChatType, 85, 1432 + (dwKind - kSetExpMode));
    }
  }
  EndAnswer();
}

void CPartyManagerCl::OnNameRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqName, uSize, kNameResSize)) return;
  // Results from -87 to -84 share text 1435 with the refused names in OnCreateRes; other failures
  // get 1070.
  const int16_t nResult = MessageResult(pMsg);
  if (GsOwnActor() != nullptr && nResult != 0)
    PutSysMsg(kChatType, 85, nResult >= -87 && nResult <= -84 ? 1435 : 1070);
  EndAnswer();
}

void CPartyManagerCl::OnRankDataRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqRankData, uSize, kRankDataHead)) return;
  const bool bOwn = GsOwnActor() != nullptr;
  CGWUIManager* pUI = UIManager();
  if (bOwn && MessageResult(pMsg) != 0) {
    PutSysMsg(kChatType, 85, 1444);
    // A refusal also passes false and an empty list to the rank display, the same call OnRankRes
    // makes once the ranks are answered.
    if (pUI != nullptr) pUI->ShowPartyRanks(false, false, {});
  } else if (bOwn && pUI != nullptr) {
    pUI->ShowPartyRanks(true, pMsg[28] == 1, ReadRankData(pMsg, uSize));
  }
  EndAnswer();
}

void CPartyManagerCl::OnRankRes(const uint8_t* pMsg, size_t uSize) {
  if (!TakeAnswer(kReqRanks, uSize, kRankResSize)) return;
  if (GsOwnActor() != nullptr && MessageResult(pMsg) != 0) PutSysMsg(kChatType, 85, 1445);
  if (CGWUIManager* pUI = UIManager(); GsOwnActor() != nullptr && pUI != nullptr)
    pUI->ShowPartyRanks(false, false, {});
  EndAnswer();
}

void CPartyManagerCl::OnItemBox(const uint8_t* pMsg, size_t uSize) {
  CPartyDataCl* pParty = OwnParty();
  if (uSize < kItemBoxHead || pParty == nullptr || pParty->m_pQuest == nullptr) return;
  // The count in the message is capped by the whole entries that fit: with 60 bytes and a count of
  // 5, (60 - 28) / 16 gives 2. The size test above keeps the unsigned subtraction from wrapping.
  const size_t uCount = std::min<size_t>(NGetLE32(pMsg + 24), (uSize - kItemBoxHead) / kItemBoxEntry);
  auto& items = pParty->m_pQuest->m_Items;
  // The box is replaced, not added to, so a count of 0 empties it.
  items.clear();
  for (size_t i = 0; i < uCount; ++i) {
    t_PenItemOne item;
    std::memcpy(item.data(), pMsg + kItemBoxHead + kItemBoxEntry * i, kItemBoxEntry);
    items.push_back(item);
  }
}

void CPartyManagerCl::OnOwnerMessage(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  using Handler = void (CPartyManagerCl::*)(const uint8_t*, size_t);
  // Some message names differ from what their handler does: PartyLeaveRes brings the rank data,
  // PartyLotEntry closes a lottery and PartyLotEnd carries the full list. Go by the handler when
  // changing a pair.
  static const struct {
    ENetOwnerMsg eMsg;
    Handler pfn;
  } kOwners[] = {
      {ENetOwnerMsg::PartyCreateRes, &CPartyManagerCl::OnCreateRes},
      {ENetOwnerMsg::PartyDisbandRes, &CPartyManagerCl::OnDisbandRes},
      {ENetOwnerMsg::PartyInviteRes, &CPartyManagerCl::OnInviteRes},
      {ENetOwnerMsg::PartyInvited, &CPartyManagerCl::OnInviteResult},
      {ENetOwnerMsg::PartyInviteAsk, &CPartyManagerCl::OnInviteAsk},
      {ENetOwnerMsg::PartySetRes, &CPartyManagerCl::OnSetRes},
      {ENetOwnerMsg::PartyNameRes, &CPartyManagerCl::OnNameRes},
      {ENetOwnerMsg::PartyLeaveRes, &CPartyManagerCl::OnRankDataRes},
      {ENetOwnerMsg::PartyRankRes, &CPartyManagerCl::OnRankRes},
      {ENetOwnerMsg::PartyData, &CPartyManagerCl::OnPartyData},
      {ENetOwnerMsg::PartyItemBoxAdd, &CPartyManagerCl::OnItemBox},
      {ENetOwnerMsg::PartyLotStart, &CPartyManagerCl::OnLotStart},
      {ENetOwnerMsg::PartyLotEntry, &CPartyManagerCl::OnLotClose},
      {ENetOwnerMsg::PartyLotResult, &CPartyManagerCl::OnLotMember},
      {ENetOwnerMsg::PartyLotEnd, &CPartyManagerCl::OnLotList},
  };
  // A message that is not in the table is ignored without a log line, so a new handler needs its
  // own row here.
  for (const auto& owner : kOwners) {
    if (owner.eMsg != eMsg) continue;
    (this->*owner.pfn)(pMsg, uSize);
    return;
  }
}
