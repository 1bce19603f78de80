/*
 * Decides from the own actor and the known parties which party actions are allowed, builds their
 * requests to the game server and sees an invitation through to its answer. The Check methods
 * return 0 or the first reason that refuses, and GetMenuState turns much the same state into menu
 * bits. SendRequest lets one request at a time wait on m_Link and notes its kind, while invitation
 * answers, party data requests and giving up a quest are sent plain beside it. An invitation stays
 * in m_Invite until AnswerInvite or the timeout in Update answers and clears it.
 */
#include "CPartyManagerCl.h"

#include "CActorCl.h"
#include "CGameContextCl.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "NetRequestLink.h"
#include "ServerAsk.h"
#include "SysMsgOutput.h"

#include <win32.h>

#include <algorithm>

namespace {

constexpr uint16_t kTypeCreate = 179;
constexpr uint16_t kTypeDisband = 181;
constexpr uint16_t kTypeInvite = 183;
constexpr uint16_t kTypeInviteAnswer = 187;
constexpr uint16_t kTypeSet = 188;
constexpr uint16_t kTypeName = 190;
constexpr uint16_t kTypeRankData = 192;
constexpr uint16_t kTypeRanks = 194;
constexpr uint16_t kTypeDataReq = 197;
constexpr uint16_t kTypeGiveUp = 281;
constexpr size_t kPartyNameMax = 12;
constexpr size_t kRanksHead = 32;
constexpr size_t kRankEntry = 16;
constexpr size_t kCompressOver = 100;
constexpr uint32_t kUnsetTarget = 0x100;
constexpr int kChatType = 14;

// Menu bits of the party window.
constexpr uint32_t kMenuInvite = 0x02;
constexpr uint32_t kMenuNoTarget = 0x04;
constexpr uint32_t kMenuInviteOut = 0x08;
constexpr uint32_t kMenuParty = 0x10;
constexpr uint32_t kMenuAsked = 0x20;
constexpr uint32_t kMenuOptions = 0x40;
constexpr uint32_t kMenuLeader = 0x80;
constexpr uint32_t kMenuRename = 0x100;
constexpr uint32_t kMenuLeave = 0x200;
constexpr uint32_t kMenuBattle = 0x8000;

bool InBattle(const CActorCl& own) { return own.m_qwBattleId != 0; }

}  // namespace

CPartyManagerCl* GetPartyManager() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pParty : nullptr;
}

// Only the top four bits of the high half decide, and they must be 1100: 0xC0000012 passes,
// 0xD0000012 does not.
bool IsPlayerCharaId(uint32_t /*dwLow*/, uint32_t dwHigh) { return (dwHigh & 0xF0000000u) == 0xC0000000u; }

bool IsPlayerCharaId(uint64_t qwId) {
  return IsPlayerCharaId(static_cast<uint32_t>(qwId), static_cast<uint32_t>(qwId >> 32));
}

// ---- lookups ----

CPartyDataCl* CPartyManagerCl::FindParty(uint32_t dwNumber) const {
  // Number 0 stands for no party, so callers may pass an actor's party id without testing it
  // first.
  if (dwNumber < 1) return nullptr;
  auto it = m_Parties.find(dwNumber);
  return it != m_Parties.end() ? it->second.get() : nullptr;
}

CPartyDataCl* CPartyManagerCl::FindPartyOfMember(uint64_t qwId) const {
  if (qwId == 0) return nullptr;
  for (const auto& [dwNumber, pParty] : m_Parties)
    if (pParty->FindMember(qwId) != nullptr) return pParty.get();
  return nullptr;
}

uint64_t CPartyManagerCl::GetOtherMemberId(uint32_t dwNumber, uint64_t qwSelf, int n) const {
  const CPartyDataCl* pParty = FindParty(dwNumber);
  return pParty != nullptr ? pParty->GetOtherMemberId(qwSelf, n) : 0;
}

CPartyDataCl* CPartyManagerCl::OwnParty() const {
  const CActorCl* pOwn = GsOwnActor();
  return pOwn != nullptr ? FindParty(pOwn->m_dwPartyId) : nullptr;
}

bool CPartyManagerCl::IsPartyMate(const CActorCl& self, const CActorCl& other) const {
  // Two actors without a party share the number 0 and must not count as mates.
  if (self.m_dwPartyId == 0 || self.m_dwPartyId != other.m_dwPartyId) return false;
  const CPartyDataCl* pParty = FindParty(self.m_dwPartyId);
  return pParty != nullptr && pParty->FindMember(other.m_qwUid) != nullptr;
}

int CPartyManagerCl::GetMemberIndex(uint64_t qwId) const {
  const CActorCl* pOwn = GsOwnActor();
  const CPartyDataCl* pParty = OwnParty();
  return pOwn != nullptr && pParty != nullptr ? pParty->GetMemberIndex(qwId, pOwn->m_qwUid) : -1;
}

std::u16string CPartyManagerCl::GetPartyMemberName(int n) const {
  const CActorCl* pOwn = GsOwnActor();
  const CPartyDataCl* pParty = OwnParty();
  // n 0 would give the own id, and so the own name, from GetOtherMemberId.
  if (pOwn == nullptr || pParty == nullptr || n < 1) return u"";
  const CPartyMemberCl* pMember = pParty->FindMember(pParty->GetOtherMemberId(pOwn->m_qwUid, n));
  return pMember != nullptr ? pMember->m_Name : u"";
}

bool CPartyManagerCl::IsFollowingParty(const CActorCl& actor) const {
  const CPartyDataCl* pParty = FindParty(actor.m_dwPartyId);
  // The count takes in the actor's own entry too, so with that entry on the floor 2 means at least
  // one companion there.
  return pParty != nullptr && pParty->m_nFollowMode == 1 && actor.m_nFollowState == 0 &&
         pParty->CountMembersInArea(actor.m_dwFloorId) >= 2;
}

bool CPartyManagerCl::IsLinkBusy() const { return IsLinkActive(m_Link); }

// ---- checks ----

int CPartyManagerCl::CheckCreate() const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return kNoActor;
  if (pOwn->m_dwPartyId != 0) return kInParty;
  if (InBattle(*pOwn)) return kInBattle;
  if (IsInvitePending()) return kInvitePending;
  return IsLinkBusy() ? kBusy : 0;
}

// Both out pointers are written only when 0 is returned, so callers must test the result before
// using them. kNoParty covers an id of 0 as well as a number whose data is not known.
int CPartyManagerCl::CheckOwnParty(const CActorCl** ppOwn, const CPartyDataCl** ppParty) const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return kNoActor;
  if (pOwn->m_dwPartyId == 0) return kNoParty;
  if (InBattle(*pOwn)) return kInBattle;
  const CPartyDataCl* pParty = FindParty(pOwn->m_dwPartyId);
  if (pParty == nullptr) return kNoParty;
  *ppOwn = pOwn;
  *ppParty = pParty;
  return 0;
}

int CPartyManagerCl::CheckDisband() const {
  const CActorCl* pOwn = nullptr;
  const CPartyDataCl* pParty = nullptr;
  if (const int nResult = CheckOwnParty(&pOwn, &pParty)) return nResult;
  return IsLinkBusy() ? kBusy : 0;
}

int CPartyManagerCl::CheckInvite() const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return kNoActor;
  if (InBattle(*pOwn)) return kInBattle;
  const CPartyDataCl* pParty = FindParty(pOwn->m_dwPartyId);
  // A player without a known party may invite; in a known one only the leader may.
  if (pParty != nullptr && pParty->m_qwLeader != pOwn->m_qwUid) return kNotLeader;
  return IsLinkBusy() ? kBusy : 0;
}

int CPartyManagerCl::CheckLeaderOp() const {
  const CActorCl* pOwn = nullptr;
  const CPartyDataCl* pParty = nullptr;
  if (const int nResult = CheckOwnParty(&pOwn, &pParty)) return nResult;
  if (pParty->m_qwLeader != pOwn->m_qwUid) return kNotLeader;
  return IsLinkBusy() ? kBusy : 0;
}

int CPartyManagerCl::CheckRename() const {
  const CActorCl* pOwn = nullptr;
  const CPartyDataCl* pParty = nullptr;
  if (const int nResult = CheckOwnParty(&pOwn, &pParty)) return nResult;
  // Tested before the lead, so a member of a party without the rename flag gets kNoRename and not
  // kNotLeader. CheckLeaderOp then repeats the party tests and adds lead and link.
  if (pParty->m_byRename == 0) return kNoRename;
  return CheckLeaderOp();
}

int CPartyManagerCl::CheckRankData() const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return kNoActor;
  if (FindParty(pOwn->m_dwPartyId) == nullptr) return kNoParty;
  // An invitation still out counts as busy here, and unlike in the checks built on CheckOwnParty a
  // battle does not refuse.
  return IsLinkBusy() || IsInviteOutstanding() ? kBusy : 0;
}

int CPartyManagerCl::CheckRankSet() const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return kNoActor;
  const CPartyDataCl* pParty = FindParty(pOwn->m_dwPartyId);
  if (pParty == nullptr) return kNoParty;
  if (pParty->m_qwLeader != pOwn->m_qwUid) return kNotLeader;
  return IsLinkBusy() || IsInviteOutstanding() ? kBusy : 0;
}

bool CPartyManagerCl::IsInvitableTarget(const CActorCl& own) const {
  const uint64_t qwTarget = own.m_qwTargetUid;
  if (qwTarget == 0 || qwTarget == own.m_qwUid) return false;
  const CActorCl* pTarget = GsFindActor(qwTarget);
  // A target whose actor is not found may still be invited; only a found one with the flag is
  // refused.
  return pTarget == nullptr || (pTarget->GetStatusFlags() & kUnsetTarget) == 0;
}

// The result is a set of bits. Example: a leader outside battle with 3 members, a target that may
// be invited, no invitation out and no rename flag gives 0x80 + 0x40 + 0x10 + 0x02 + 0x200 =
// 0x2D2.
uint32_t CPartyManagerCl::GetMenuState() const {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return 0;
  uint32_t dwState = InBattle(*pOwn) ? kMenuBattle : 0;
  // Exactly one of three bits; an invitation that is out hides whether the target would do.
  const uint32_t dwInviteBits =
      IsInviteOutstanding() ? kMenuInviteOut : IsInvitableTarget(*pOwn) ? kMenuInvite : kMenuNoTarget;
  if (pOwn->m_dwPartyId == 0) {
    return dwState | (IsInvitePending() ? kMenuAsked : dwInviteBits);
  }
  const CPartyDataCl* pParty = FindParty(pOwn->m_dwPartyId);
  // The party is known by number only, so neither lead nor options can be judged.
  if (pParty == nullptr) return dwState | kMenuParty;
  if (pParty->m_qwLeader != pOwn->m_qwUid) return dwState | kMenuLeave | kMenuOptions | kMenuParty;
  dwState |= kMenuLeader | kMenuOptions | kMenuParty;
  if (pParty->MemberCount() < CPartyDataCl::kMaxMembers) dwState |= dwInviteBits;
  if (!IsInviteOutstanding()) dwState |= kMenuLeave;
  if (pParty->m_byRename != 0) dwState |= kMenuRename;
  return dwState;
}

// ---- requests ----

bool CPartyManagerCl::SendRequest(int nKind, const CNetRequest& request) {
  t_NetSender sender;
  // The order matters: SendWaiting is the step that sends, so it runs last, and the kind is noted
  // only after it succeeded. A refused call leaves the kind of a request already waiting
  // untouched.
  if (!sender.Ready() || IsLinkBusy() || !sender.SendWaiting(request, &m_Link)) return false;
  m_nKind = nKind;
  return true;
}

bool CPartyManagerCl::OwnHead(CNetRequest& request, CActorCl** ppOwn) const {
  CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr) return false;
  // Floor at 12 and own id at 16 to 23, so a caller's own fields start at 24.
  request.U32(12, pOwn->m_dwFloorId).U64(16, pOwn->m_qwUid);
  if (ppOwn != nullptr) *ppOwn = pOwn;
  return true;
}

bool CPartyManagerCl::SendCreate(const std::u16string& name) {
  if (CheckCreate() != 0) return false;
  uint8_t buffer[52];
  CNetRequest request(buffer, kTypeCreate, sizeof buffer);
  if (!OwnHead(request, nullptr)) return false;
  request.Text16(24, name, kPartyNameMax);
  return SendRequest(kReqCreate, request);
}

bool CPartyManagerCl::SendDisband() {
  if (CheckDisband() != 0) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeDisband, sizeof buffer);
  CActorCl* pOwn = nullptr;
  if (!OwnHead(request, &pOwn)) return false;
  request.U32(24, pOwn->m_dwPartyId);
  return SendRequest(kReqDisband, request);
}

bool CPartyManagerCl::SendInvite(uint64_t qwId) {
  if (CheckInvite() != 0) return false;
  uint8_t buffer[36];
  CNetRequest request(buffer, kTypeInvite, sizeof buffer);
  CActorCl* pOwn = nullptr;
  if (!OwnHead(request, &pOwn)) return false;
  // The party id is 0 when the inviter has no party yet.
  request.U32(24, pOwn->m_dwPartyId).U64(28, qwId);
  return SendRequest(kReqInvite, request);
}

bool CPartyManagerCl::SendInviteAnswer(uint16_t ushAnswer) {
  t_NetSender sender;
  // The link is not tested: this answer is sent plain, without m_Link, so it can go out while a
  // request waits.
  if (!sender.Ready() || GsOwnActor() == nullptr) return false;
  uint8_t buffer[32];
  CNetRequest request(buffer, kTypeInviteAnswer, sizeof buffer);
  request.U16(10, ushAnswer);
  // Hands the invitation's own words back, at 12, 16, 20, 24 and 28, so m_Invite must still be
  // filled when this runs.
  for (int i = 0; i < 4; ++i) request.U32(12 + 4 * i, m_Invite.m_adwWords[i]);
  request.U32(28, m_Invite.m_dwWord);
  sender.SendPlain(request);
  if (ushAnswer != kAnswerAccept) {
    PutSysMsg(kChatType, 81, 1437);
  }
  return true;
}

// The leader of a known party with no request outstanding.
CPartyDataCl* CPartyManagerCl::LeaderParty() const {
  const CActorCl* pOwn = GsOwnActor();
  CPartyDataCl* pParty = pOwn != nullptr ? FindParty(pOwn->m_dwPartyId) : nullptr;
  // Unlike in CheckLeaderOp, a battle does not refuse here.
  return pParty != nullptr && pParty->m_qwLeader == pOwn->m_qwUid && !IsLinkBusy() ? pParty : nullptr;
}

bool CPartyManagerCl::SendSet(uint32_t dwKind, uint64_t qwMember, uint32_t dwValue) {
  const CPartyDataCl* pParty = LeaderParty();
  if (pParty == nullptr) return false;
  uint8_t buffer[44];
  CNetRequest request(buffer, kTypeSet, sizeof buffer);
  if (!OwnHead(request, nullptr)) return false;
  request.U32(24, pParty->m_dwNumber).U32(28, dwKind).U64(32, qwMember).U32(40, dwValue);
  return SendRequest(kReqSet, request);
}

bool CPartyManagerCl::SendRename(const std::u16string& name) {
  const CPartyDataCl* pParty = LeaderParty();
  if (pParty == nullptr || pParty->m_byRename == 0) return false;
  uint8_t buffer[56];
  CNetRequest request(buffer, kTypeName, sizeof buffer);
  if (!OwnHead(request, nullptr)) return false;
  request.U32(24, pParty->m_dwNumber).Text16(28, name, kPartyNameMax);
  return SendRequest(kReqName, request);
}

bool CPartyManagerCl::SendRankDataReq() {
  const CPartyDataCl* pParty = OwnParty();
  if (pParty == nullptr || IsLinkBusy()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeRankData, sizeof buffer);
  if (!OwnHead(request, nullptr)) return false;
  request.U32(24, pParty->m_dwNumber);
  return SendRequest(kReqRankData, request);
}

bool CPartyManagerCl::SendRanks(const std::vector<t_RankEntry>& entries) {
  const CPartyDataCl* pParty = LeaderParty();
  // Keeps the size within 16 bits: (65535 - 32) / 16 = 4093 entries, which make 65520 bytes.
  constexpr size_t kMaxEntries = (0xFFFF - kRanksHead) / kRankEntry;
  if (pParty == nullptr || entries.empty() || entries.size() > kMaxEntries) return false;
  const size_t uSize = kRanksHead + kRankEntry * entries.size();
  std::vector<uint8_t> buffer(uSize);
  // The last argument turns true above 100 bytes: 4 entries make 96 and stay below, 5 make 112.
  CNetRequest request(buffer.data(), kTypeRanks, static_cast<uint16_t>(uSize), uSize > kCompressOver);
  if (!OwnHead(request, nullptr)) return false;
  request.U32(24, pParty->m_dwNumber).U32(28, static_cast<uint32_t>(entries.size()));
  // Entry i starts at 32 + 16 * i with the id in 8 bytes and the rank in 4; its last 4 bytes are
  // not written here.
  for (size_t i = 0; i < entries.size(); ++i)
    request.U64(kRanksHead + kRankEntry * i, entries[i].m_qwId)
        .U32(kRanksHead + kRankEntry * i + 8, static_cast<uint32_t>(entries[i].m_nRank));
  return SendRequest(kReqRanks, request);
}

bool CPartyManagerCl::RequestPartyData(uint32_t dwNumber) {
  t_NetSender sender;
  // Sent plain and without looking at the link, so party data can be asked for while another
  // request waits. m_nKind stays as it is.
  if (dwNumber == 0 || !sender.Ready()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeDataReq, sizeof buffer);
  if (!OwnHead(request, nullptr)) return false;
  request.U32(24, dwNumber);
  sender.SendPlain(request);
  return true;
}

bool CPartyManagerCl::SendQuestGiveUp() {
  t_NetSender sender;
  const CActorCl* pOwn = GsOwnActor();
  if (!sender.Ready() || pOwn == nullptr || pOwn->m_dwPartyId == 0) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeGiveUp, sizeof buffer);
  // Does not use OwnHead, because here the party number stands at 12 and the floor at 24, the
  // reverse of the disband request.
  request.U32(12, pOwn->m_dwPartyId).U64(16, pOwn->m_qwUid).U32(24, pOwn->m_dwFloorId);
  sender.SendPlain(request);
  return true;
}

// ---- invitations and life cycle ----

bool CPartyManagerCl::AnswerInvite(bool bAccept) {
  if (!IsInvitePending()) return false;
  // Must come before ClearInvite, since the answer copies the invitation's words. The invitation
  // is cleared whether or not the answer went out.
  SendInviteAnswer(bAccept ? kAnswerAccept : kAnswerDecline);
  ClearInvite();
  UpdateWindows();
  return true;
}

void CPartyManagerCl::DeclineInvite() {
  if (IsInvitePending()) AnswerInvite(false);
}

void CPartyManagerCl::Update() {
  m_Lots.ProcessDeferred();
  // The unsigned difference holds across a wrap of the clock. An invitation left too long is
  // answered with kAnswerNone rather than kAnswerDecline.
  if (IsInvitePending() && timeGetTime() - m_Invite.m_dwArrival > kInviteTimeoutMs) {
    SendInviteAnswer(kAnswerNone);
    ClearInvite();
    UpdateWindows();
  }
}

void CPartyManagerCl::ClearInvite() { m_Invite = t_Invite(); }

void CPartyManagerCl::Reset() {
  ClearLots();
  // Destroys the parties, so pointers from FindParty or OwnParty must not be kept across a reset.
  m_Parties.clear();
  CancelNetRequest(&m_Link);
  m_nKind = kReqNone;
}
