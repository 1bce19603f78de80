/*
 * Keeps circle data by id and sends the player's circle requests. Most requests first pass
 * CheckMember, which finds the card, the circle and the player's own member entry and leaves them
 * in t_Acting; the method then tests the rank, lays out its message and hands it to SendAction.
 * m_dwKind marks the running request and makes CheckMember refuse others until EndRequest or Clear
 * resets it. When a circle's data is not here yet, CheckMember asks for it through RequestInfo and
 * the action fails, to be tried again later.
 */
#include "CGuildManagerCl.h"

#include "BoundedText.h"
#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CItemDataCl.h"
#include "CItemListCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "GuildTexts.h"
#include "SysMsgOutput.h"

#include <win32.h>

namespace {

constexpr uint16_t kTypeCreate = 379;
constexpr uint16_t kTypeDisband = 381;
constexpr uint16_t kTypeInfo = 384;
constexpr uint16_t kTypeCard = 386;
constexpr uint16_t kTypeKick = 390;
constexpr uint16_t kTypeLeader = 392;
constexpr uint16_t kTypeRights = 394;
constexpr uint32_t kCardKind = 4096;
constexpr uint32_t kNotACardId = 40003;
constexpr uint32_t kCardPlace = 16;
constexpr size_t kListHead = 32;
constexpr size_t kKickEntry = 8;
// Eight bytes of member id, then four of rank.
constexpr size_t kRightsEntry = 12;
// The message size is passed on as 16 bits, so a longer list would be cut by the cast.
constexpr size_t kMaxMessage = 0xFFFF;

// The common part of every circle request: the own floor and id.
void OwnPart(CNetRequest& request, const CActorCl& own) {
  request.U32(12, own.m_dwFloorId).U64(16, own.m_qwUid);
}

CNetRequest& PutKey(CNetRequest& request, size_t uAt, const t_ItemKey& key) {
  for (size_t i = 0; i < 4; ++i) request.U32(uAt + 4 * i, key.m_adwWords[i]);
  return request;
}

void Send(const CNetRequest& request) {
  t_NetSender sender;
  if (sender.Started()) sender.SendPlain(request);
}

// The leader passes in either case; bSubLeader lets sub-leaders in as well.
bool RankIn(const CGuildMemberCl& member, bool bSubLeader) {
  return member.Rank() == CGuildMemberCl::kRankLeader ||
         (bSubLeader && member.Rank() == CGuildMemberCl::kRankSubLeader);
}

}  // namespace

CGuildManagerCl* GetGuildManager() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pGuild : nullptr;
}

// The kind alone is not enough, since the item with source id 40003 shares it.
bool IsGuildCard(const CItemRecordCl& item) {
  return item.Base().m_dwKindCode == kCardKind && item.SrcId() != kNotACardId;
}

uint32_t GetCardGuildId(const CItemRecordCl& item) { return item.m_dwExtraValue; }

CItemRecordCl* GetEquippedCard(const CActorCl& actor) {
  return actor.m_pEquipment != nullptr ? actor.m_pEquipment->FindByPlace(kCardPlace) : nullptr;
}

// At most 31 units are taken, which keeps the last of the 32 for the end; a null name gives an
// empty text.
void CopyNameField(char16_t (&field)[32], const char16_t* pszName) {
  field[0] = 0;
  if (pszName != nullptr) NStrCopyWN(field, 32, pszName, 31);
}

// ---- lookups ----

CGuildDataCl* CGuildManagerCl::FindGuild(uint32_t dwId) const {
  auto it = m_Guilds.find(dwId);
  return it != m_Guilds.end() ? it->second.get() : nullptr;
}

// Data already held under the id is freed, so a pointer from FindGuild must not be kept across
// this call.
void CGuildManagerCl::SetGuild(uint32_t dwId, std::unique_ptr<CGuildDataCl> pData) {
  m_Guilds[dwId] = std::move(pData);
}

void CGuildManagerCl::RemoveGuild(uint32_t dwId) { m_Guilds.erase(dwId); }

void CGuildManagerCl::Clear() {
  m_Guilds.clear();
  m_Pending.clear();
  m_Dissolved.clear();
  m_dwKind = kReqNone;
}

void CGuildManagerCl::StartRequest(uint32_t dwKind) {
  // A request already running keeps its kind and its start time.
  if (m_dwKind != kReqNone) return;
  m_dwKind = dwKind;
  m_dwRequestTime = timeGetTime();
}

void CGuildManagerCl::EndRequest(uint32_t dwKind) {
  // The end of one kind must not release a running request of another. When nothing runs, the call
  // only renews the time.
  if (m_dwKind != dwKind && m_dwKind != kReqNone) return;
  m_dwKind = kReqNone;
  m_dwRequestTime = timeGetTime();
}

// ---- the shared tests ----

bool CGuildManagerCl::CheckMember(uint32_t dwKind, const t_ItemKey* pCardKey, bool bEmptyList, const uint64_t* pTarget,
                                  t_Acting& acting) {
  // The tests fill acting step by step and stop at the first that fails, so its pointers may be
  // used only after a true result.
  if (m_dwKind != kReqNone) {
    return Refuse(guildtext::kWait);
  }
  acting.pOwn = GsOwnActor();
  if (acting.pOwn == nullptr || acting.pOwn->m_pEquipment == nullptr || bEmptyList) return false;
  // A card named by key is sought in the bag and then among the worn items; without a key the worn
  // card is the one that counts.
  if (pCardKey != nullptr) {
    if (acting.pOwn->m_pItems == nullptr) return false;
    acting.pCard = acting.pOwn->m_pItems->FindByKey(*pCardKey);
    if (acting.pCard == nullptr) acting.pCard = acting.pOwn->m_pEquipment->FindItem(*pCardKey);
    if (acting.pCard == nullptr) return false;
  } else if ((acting.pCard = GetEquippedCard(*acting.pOwn)) == nullptr) {
    return Refuse(guildtext::kWearCard);
  }
  const uint32_t dwId = GetCardGuildId(*acting.pCard);
  // An id of 0 stands for no circle; just the disband and card requests put out a text for it.
  if (dwId == 0) {
    if (dwKind == kReqDisband) PutGuildMsg(guildtext::kOddCard);
    if (dwKind == kReqCard) PutGuildMsg(guildtext::kNoName);
    return false;
  }
  acting.pGuild = FindGuild(dwId);
  if (acting.pGuild == nullptr) {
    // Nothing can be tested without the circle's data, so it is asked for and this attempt ends
    // here. For a circle known as disbanded no request goes out.
    if (!IsDisbanded(dwId)) {
      if (dwKind == kReqCard) PutGuildMsg(guildtext::kWait);
      RequestInfo(dwId);
    }
    return false;
  }
  if (acting.pGuild->m_dwState == CGuildDataCl::kStateDissolved) return false;
  // The player cannot be the target of the own request; of the callers here only RequestLeader
  // gives a target.
  if (pTarget != nullptr && *pTarget == acting.pOwn->m_qwUid) return false;
  acting.pSelf = acting.pGuild->FindMember(acting.pOwn->m_qwUid);
  if (acting.pSelf == nullptr) {
    return Refuse(guildtext::kNotMember);
  }
  // Expelled members keep their entry in the map, so being found is not enough.
  return acting.pSelf->Rank() != CGuildMemberCl::kRankExpelled;
}

// Adds the player's floor and id to a message whose own fields are already filled, sends it and
// marks its kind as running.
void CGuildManagerCl::SendAction(uint32_t dwKind, CNetRequest& request, const CActorCl& own) {
  OwnPart(request, own);
  Send(request);
  StartRequest(dwKind);
}

// ---- requests ----

bool CGuildManagerCl::RequestCreate(const t_ItemKey& cardKey, const std::u16string& name) {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return false;
  // The 24 bytes before the key, its 16 bytes and the name's 32 units of 2 bytes make 104.
  uint8_t buffer[104];
  CNetRequest request(buffer, kTypeCreate, sizeof buffer);
  char16_t field[32];
  CopyNameField(field, name.c_str());
  PutKey(request, 24, cardKey).Text16(40, field, 32);
  OwnPart(request, *pOwn);
  Send(request);
  StartRequest(kReqCreate);
  return true;
}

bool CGuildManagerCl::RequestInfo(uint32_t dwId) {
  const CActorCl* pOwn = GsOwnActor();
  // Without a player, with id 0, for an id already asked for or while another request runs,
  // nothing is sent.
  if (pOwn == nullptr || dwId == 0 || IsPending(dwId) || !IsIdle()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeInfo, sizeof buffer);
  request.U32(24, dwId);
  // Noted as pending so that another call for the same id stops at the test above.
  m_Pending.insert(dwId);
  OwnPart(request, *pOwn);
  Send(request);
  StartRequest(kReqInfo);
  return true;
}

bool CGuildManagerCl::RequestDisband() {
  t_Acting acting;
  if (!CheckMember(kReqDisband, nullptr, false, nullptr, acting)) return false;
  if (!RankIn(*acting.pSelf, false)) return Refuse(guildtext::kDisbandLeaderOnly);
  // The count includes the leader, so 1 means nobody else is left; expelled members do not stand
  // in the way.
  if (acting.pGuild->CountMembers() > 1) return Refuse(guildtext::kDisbandOthers);
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeDisband, sizeof buffer);
  request.U32(24, GetCardGuildId(*acting.pCard));
  SendAction(kReqDisband, request, *acting.pOwn);
  return true;
}

bool CGuildManagerCl::RequestCard(const t_ItemKey& cardKey, uint32_t dwId, uint32_t dwCount, bool bSend) {
  t_Acting acting;
  if (!CheckMember(kReqCard, &cardKey, false, nullptr, acting)) return false;
  if (!RankIn(*acting.pSelf, true)) return Refuse(guildtext::kCardNoRight);
  // Without bSend the call only answers whether the player may do this. The room in the bag
  // matters just for a real request and is tested after it.
  if (!bSend) return true;
  const CItemListCl& bag = *acting.pOwn->m_pItems;
  if (static_cast<int64_t>(bag.Count()) >= bag.m_nLimit) return Refuse(guildtext::kBagFull);
  // The id at 24, the key from 28 to 43 and the count at 44 fill the 48 bytes.
  uint8_t buffer[48];
  CNetRequest request(buffer, kTypeCard, sizeof buffer);
  PutKey(request.U32(24, dwId), 28, cardKey).U32(44, dwCount);
  SendAction(kReqCard, request, *acting.pOwn);
  return true;
}

bool CGuildManagerCl::RequestKick(const std::vector<uint64_t>& ids, bool bSend) {
  // 32 + 8 * 8187 = 65528 still fits, so 8187 ids are the most one message takes. An empty list is
  // turned down later, in CheckMember.
  if (kListHead + kKickEntry * ids.size() > kMaxMessage) return false;
  t_Acting acting;
  if (!CheckMember(kReqKick, nullptr, ids.empty(), nullptr, acting)) return false;
  if (!RankIn(*acting.pSelf, true)) return Refuse(guildtext::kKickNoRight);
  if (!bSend) return true;
  std::vector<uint8_t> buffer(kListHead + kKickEntry * ids.size());
  CNetRequest request(buffer.data(), kTypeKick, static_cast<uint16_t>(buffer.size()));
  request.U32(24, GetCardGuildId(*acting.pCard)).U32(28, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) request.U64(kListHead + kKickEntry * i, ids[i]);
  SendAction(kReqKick, request, *acting.pOwn);
  return true;
}

bool CGuildManagerCl::RequestLeader(uint64_t qwId, bool bSend) {
  t_Acting acting;
  if (!CheckMember(kReqLeader, nullptr, false, &qwId, acting)) return false;
  if (!RankIn(*acting.pSelf, false)) return Refuse(guildtext::kLeaderOnly);
  const CGuildMemberCl* pTarget = acting.pGuild->FindMember(qwId);
  // A target outside the circle or expelled fails here, before the refusal meant for members who
  // are not sub-leaders. Leadership goes only to a sub-leader.
  if (pTarget == nullptr || pTarget->Rank() == CGuildMemberCl::kRankExpelled) return false;
  if (pTarget->Rank() != CGuildMemberCl::kRankSubLeader) return Refuse(guildtext::kLeaderNotSub);
  if (!bSend) return true;
  uint8_t buffer[36];
  CNetRequest request(buffer, kTypeLeader, sizeof buffer);
  request.U32(24, GetCardGuildId(*acting.pCard)).U64(28, qwId);
  SendAction(kReqLeader, request, *acting.pOwn);
  return true;
}

bool CGuildManagerCl::RequestRights(const std::vector<t_Rights>& entries) {
  // At 12 bytes an entry the limit is 5458 entries, 32 + 12 * 5458 = 65528. The list can only get
  // shorter below, so this test covers the final size too.
  if (kListHead + kRightsEntry * entries.size() > kMaxMessage) return false;
  t_Acting acting;
  if (!CheckMember(kReqRights, nullptr, entries.empty(), nullptr, acting)) return false;
  if (!RankIn(*acting.pSelf, false)) return Refuse(guildtext::kRightsLeaderOnly);
  std::vector<t_Rights> kept;
  for (const t_Rights& entry : entries) {
    const CGuildMemberCl* pMember = acting.pGuild->FindMember(entry.m_qwId);
    if (pMember == nullptr) continue;
    // kRankSwitch is resolved here against the member's present rank: a sub-leader becomes a
    // member, anyone else a sub-leader. Other values go out as given.
    const bool bSwitch = entry.m_dwRank == kRankSwitch;
    kept.push_back({entry.m_qwId, !bSwitch ? entry.m_dwRank
                                           : pMember->Rank() == CGuildMemberCl::kRankSubLeader
                                               ? CGuildMemberCl::kRankMember
                                               : CGuildMemberCl::kRankSubLeader});
  }
  if (kept.empty()) return false;
  // Sized by the kept entries, because ids not found in the circle were dropped; the count at 28
  // has to agree with it.
  std::vector<uint8_t> buffer(kListHead + kRightsEntry * kept.size());
  CNetRequest request(buffer.data(), kTypeRights, static_cast<uint16_t>(buffer.size()));
  request.U32(24, GetCardGuildId(*acting.pCard)).U32(28, static_cast<uint32_t>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i)
    request.U64(kListHead + kRightsEntry * i, kept[i].m_qwId).U32(kListHead + kRightsEntry * i + 8, kept[i].m_dwRank);
  SendAction(kReqRights, request, *acting.pOwn);
  return true;
}

// Fills player, card, circle id, data and own entry in that order and stops at the first one
// missing, so callers must test the part they use. Unlike CheckMember it neither asks for missing
// data nor tests the rank or the state of the circle.
t_OwnCircle FindOwnCircle() {
  t_OwnCircle circle;
  circle.pOwn = GsOwnActor();
  const CGuildManagerCl* pGuilds = GetGuildManager();
  if (circle.pOwn == nullptr || (circle.pCard = GetEquippedCard(*circle.pOwn)) == nullptr) return circle;
  circle.dwId = GetCardGuildId(*circle.pCard);
  circle.pData = pGuilds != nullptr ? pGuilds->FindGuild(circle.dwId) : nullptr;
  if (circle.pData != nullptr) circle.pSelf = circle.pData->FindMember(circle.pOwn->m_qwUid);
  return circle;
}
