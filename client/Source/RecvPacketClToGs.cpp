/*
 * Routes the messages of the game-server link through one constant table, whose rows give a type's
 * minimum size, an optional check of its variable part and the way it is handled. RecvPacketClToGs
 * counts a message, tests its header and offers it to the dispatch manager; what that does not
 * take goes through CaseTable to Run. Run applies size, check and handling in that order, and the
 * later steps lean on it: the checks here read their count and length words without testing bounds
 * first. A new type therefore needs a row whose minimum covers every fixed field that is read.
 */
#include "RecvPacketClToGs.h"

#include "ActorNetHandlers.h"
#include "Battle/RecvBattleFlow.h"
#include "Chat/RecvChatLines.h"
#include "Chat/RecvChatRoom.h"
#include "CGameNetClToGs.h"
#include "CNNetPacketDispatchManagerClToGs.h"
#include "CNetContextCl.h"
#include "Event/RecvEventStart.h"
#include "GameNetHandlers.h"
#include "GsRecvCommon.h"
#include "RecvActorAction.h"
#include "RecvActorItems.h"
#include "RecvActorMove.h"
#include "RecvActorTalk.h"
#include "RecvBattleRequests.h"
#include "RecvFloorConnect.h"
#include "RecvFloorMap.h"
#include "RecvOwnCharaData.h"
#include "RecvPlayDataAnswers.h"
#include "RecvServerNotices.h"
#include "RecvSoundMusic.h"
#include "RecvServiceWindows.h"
#include "RecvOwnTitleTech.h"
#include "RecvPlayerAnswers.h"
#include "RecvPlayerFlags.h"
#include "RecvTesterLines.h"
#include "RecvTradeAsk.h"
#include "RecvTradeOutcome.h"
#include "t_NetTrafficStat.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_CNInfinityLoopException.h>
#include <Sys_ExLogFile.h>

#include <array>

using qvk::NGetLE16;
using qvk::NGetLE32;

namespace {

using Handler = void (*)(const uint8_t*, size_t);
// A test of the message's record run or counts before its case runs.
using Check = bool (*)(const uint8_t*, size_t);

// How a type is handled: its own case; a hand-over to an owner named by its
// operation; or an answer (bytes kept: kWhole for all, kAt16 the u32 at 16)
// or a dropped request, each followed by the owner when one is named.
enum class EForm : uint8_t { Case, Owner, Answer, Drop, Ignore };

// One row of kCases. Run tests ushMinSize before it calls pfnCheck, so a check may read any word
// below that size. pfnCase is called for the Case form alone, ushKeep is used for Answer alone,
// and eOwner counts only while bOwner is set.
struct t_GsCase {
  uint16_t ushType;
  EForm eForm;
  uint16_t ushMinSize;  // the fixed fields the case reads
  Handler pfnCase = nullptr;
  bool bOwner = false;
  ENetOwnerMsg eOwner{};
  uint16_t ushKeep = 0;
  Check pfnCheck = nullptr;
};

// Types 49 to 51 lie between the two limits: they must pass the header test and are offered to the
// dispatch manager, but no row takes them afterwards.
constexpr uint16_t kFirstType = 52;
// Types below are the link's own (echo, answers, error notices): the engine
// handles them after this call, and they carry no game header.
constexpr uint16_t kFirstGameType = 49;
// Must not be lower than the largest type in kCases: CaseTable sizes its array by it (454 slots)
// and writes each row at its type without a bound test.
constexpr uint16_t kLastType = 453;

// The size callback for runs whose record types set no minimum of their own here; trade and battle
// runs pass TradeRecordMinSize or BattleRecordMinSize in its place.
size_t AnyRecord(uint16_t) {
  return 0;
}

// The offset is a template argument so that each instance has the plain Check signature and can
// stand in the table as a function pointer.
template <size_t Offset>
bool RunAt(const uint8_t* p, size_t n) {
  return GsCheckRun(p, n, Offset, AnyRecord);
}

// A run from Offset that the message's length word at LengthAt (or its size
// at 3) announces only beyond that offset.
template <size_t Offset, size_t LengthAt = 12>
bool RunPastLength(const uint8_t* p, size_t n) {
  // With Offset 28, as for type 324, a length word of 28 or less means that there is no run and
  // the message passes; from 29 on the run is checked from byte 28. Type 329 has its length word
  // at 24, which its minimum of 28 bytes still covers.
  return NGetLE32(p + LengthAt) <= Offset || RunAt<Offset>(p, n);
}

// Uses the received size itself, which RecvPacketClToGs has already found equal to the size word
// at 3. A message of type 212 with exactly 32 bytes passes without a run.
template <size_t Offset>
bool RunPastSize(const uint8_t* p, size_t n) {
  return n <= Offset || RunAt<Offset>(p, n);
}

// How a count is written: a signed or unsigned 32-bit word or a 16-bit one.
enum class ECount : uint8_t { S32, U32, U16 };

// Widens to 64 bits so that the sign of the count survives: the bytes FF FF FF FF give -1 as S32
// but 4294967295 as U32, and GsCheckCount receives either one unchanged.
int64_t CountAt(const uint8_t* p, ECount eCount) {
  switch (eCount) {
    case ECount::U32:
      return NGetLE32(p);
    case ECount::U16:
      return NGetLE16(p);
    default:
      return static_cast<int32_t>(NGetLE32(p));
  }
}

// A count at At of Width-byte entries from First.
template <size_t At, size_t First, size_t Width, ECount eCount = ECount::S32>
bool Counted(const uint8_t* p, size_t n) {
  // For type 63 the count is at 28 and the 8-byte entries start at 32, so 3 entries end at byte
  // 56. The count word is read before any test here, so the row's minimum size must reach past it.
  return GsCheckCount(p, n, First, CountAt(p + At, eCount), Width);
}

// Follows the same length rule as RunPastLength<44>, but measures the records with
// TradeRecordMinSize. Shared by the trade states 255 and 415.
bool TradeStateRun(const uint8_t* p, size_t n) {
  return NGetLE32(p + 12) <= 44 || GsCheckRun(p, n, 44, TradeRecordMinSize);
}

// The leave and hide forms of 59 carry no run.
bool AppearRun(const uint8_t* p, size_t n) {
  return IsActorLeaveOrHide(p) || RunAt<32>(p, n);
}

// No length word can excuse this run: it is checked from byte 44 even when the message ends right
// there.
bool BattleStartRun(const uint8_t* p, size_t n) {
  return GsCheckRun(p, n, 44, BattleRecordMinSize);
}

// Uses the same record sizes as the battle start, but the run begins at 28 because the join has
// fewer fixed fields.
bool BattleJoinRun(const uint8_t* p, size_t n) {
  return GsCheckRun(p, n, 28, BattleRecordMinSize);
}

// The count at 40 announces 16-byte entries from 44, so 2 entries end at byte 76.
bool BattleActionCounts(const uint8_t* p, size_t n) {
  return Counted<40, 44, 16>(p, n);
}

// Leaves bOwner false, so Run hands nothing over after the handler; a handler that has to tell an
// owner calls GsToOwner itself.
constexpr t_GsCase C(uint16_t t, uint16_t min, Handler h, Check c = nullptr) {
  return {t, EForm::Case, min, h, false, {}, 0, c};
}
// The owner gets the raw message. Where the matter has a variable part, the check given here is
// the only one made before the hand-over.
constexpr t_GsCase O(uint16_t t, uint16_t min, ENetOwnerMsg owner, Check c = nullptr) {
  return {t, EForm::Owner, min, nullptr, true, owner, 0, c};
}
// The minimum is 12 whatever the keep, so an answer shorter than its keep is not refused here:
// type 184 keeps 100 bytes, yet one of 40 bytes still goes to GsStoreAnswer with its real size and
// then to the owner.
constexpr t_GsCase A(uint16_t t, uint16_t keep, ENetOwnerMsg owner) {
  return {t, EForm::Answer, 12, nullptr, true, owner, keep, nullptr};
}
// Names no owner, so Run is done once GsDropWaiting has been called.
constexpr t_GsCase D(uint16_t t) {
  return {t, EForm::Drop, 12};
}
// The row exists so that IsGsReceiveType reports the type as known. Its minimum of 0 is not
// tested, since Run returns first.
constexpr t_GsCase I(uint16_t t) {
  return {t, EForm::Ignore, 0};
}

// Every type the client accepts from the game server; any other is ignored.
constexpr t_GsCase kCases[] = {
    C(52, 16, RecvFloorConnectRes),
    C(54, 52, RecvZoneChangeBegin),
    C(55, 60, RecvZoneChangeReq),
    C(58, 40, RecvFirstDataRes),
    C(59, 32, RecvActorAppear, AppearRun),
    C(60, 36, RecvActorMoveTo),
    C(63, 32, RecvActorIdList, Counted<28, 32, 8>),
    C(64, 24, RecvActorStatus, RunAt<24>),
    C(65, 25, RecvActorFlag),
    C(67, 48, RecvMoveRes),
    C(68, 30, RecvActorPositionSet),
    I(70),
    C(72, 41, RecvActorPose),
    C(74, 44, RecvActorAction),
    C(76, 40, RecvActorBalloon),
    C(77, 26, RecvActorMotion),
    C(79, 44, RecvActorTarget),
    C(80, 43, RecvActorWarp),
    C(82, 24, RecvChatLine),
    C(83, 16, RecvChatRefused),
    C(93, 12, RecvMacroRunRes),
    C(103, 20, RecvUICommandRes),
    C(106, 28, RecvHelpPageRes),
    C(107, 32, RecvActorItemList, RunAt<32>),
    C(108, 44, RecvActorEquipList, RunPastLength<44>),
    C(138, 40, RecvRestrictionNotice),
    C(143, 20, RecvFloorObjectState),
    C(157, 44, RecvBattleStart, BattleStartRun),
    D(160),
    C(161, 36, RecvBattleActorLeaveReq),
    C(163, 44, RecvBattleActionReq, BattleActionCounts),
    C(165, 28, RecvBattleJoin, BattleJoinRun),
    C(166, 32, RecvBattleEscape),
    C(169, 56, RecvBattleEffect),
    C(170, 24, RecvBattleEnd),
    D(172),
    C(173, 24, RecvActorVanish),
    C(175, 36, RecvBattlePageValue),
    C(177, 36, RecvBattlePageValue),
    C(178, 12, RecvOwnCharaData),
    A(180, 72, ENetOwnerMsg::PartyCreateRes),
    A(182, 28, ENetOwnerMsg::PartyDisbandRes),
    A(184, 100, ENetOwnerMsg::PartyInviteRes),
    O(185, 12, ENetOwnerMsg::PartyInvited),
    O(186, 12, ENetOwnerMsg::PartyInviteAsk),
    A(189, 44, ENetOwnerMsg::PartySetRes),
    A(191, 56, ENetOwnerMsg::PartyNameRes),
    A(193, 32, ENetOwnerMsg::PartyLeaveRes),
    A(195, 28, ENetOwnerMsg::PartyRankRes),
    O(196, 12, ENetOwnerMsg::PartyData),
    C(199, 57, RecvActorCheckRes),
    C(201, 56, RecvPlayerActionRes),
    C(203, 33, RecvPostureReq),
    C(206, 12, RecvReturnHomeRes),
    C(207, 116, RecvEventStart),
    C(208, 112, RecvEventEnd),
    C(209, 88, RecvActorTalk),
    C(210, 20, RecvSoundPlay),
    C(211, 16, RecvMusicPlay),
    O(212, 32, ENetOwnerMsg::SelectOpen, RunPastSize<32>),
    C(214, 32, RecvServiceWindowOpen),
    C(216, 32, RecvServiceWindowClose),
    C(218, 32, RecvServiceWindowOpen),
    C(220, 32, RecvServiceWindowClose),
    C(229, 12, RecvCarryRes),
    C(230, 12, RecvCarryNotice),
    C(232, 12, RecvCarryNotice),
    C(233, 12, RecvCarryNotice),
    C(236, 40, RecvFollowState),
    C(238, 12, RecvItemSrcParamRes),
    C(240, 12, RecvCharaTitleData),
    O(242, 12, ENetOwnerMsg::LookRes),
    C(244, 28, RecvSignBoard),
    C(245, 26, RecvSignBoard),
    O(248, 12, ENetOwnerMsg::SearchRes),
    C(252, 32, RecvPlayerMode),
    C(253, 100, RecvTradeAsk),
    C(255, 44, RecvTradeState, TradeStateRun),
    C(257, 20, RecvTradeClose),
    C(258, 160, RecvEnemyDebugInfo),
    O(259, 12, ENetOwnerMsg::PartyLotStart),
    O(260, 12, ENetOwnerMsg::PartyLotEntry),
    O(262, 12, ENetOwnerMsg::PartyLotResult),
    O(263, 12, ENetOwnerMsg::PartyLotEnd),
    I(273),
    C(275, 24, RecvFloorMapMask),
    C(276, 17, RecvSkillRelearnState),
    C(278, 36, RecvFloorCoordList, Counted<32, 36, 80, ECount::U16>),
    O(279, 12, ENetOwnerMsg::QuestInfo),
    C(282, 32, RecvQuestResult),
    C(283, 108, RecvFriendListOp),
    C(286, 28, RecvFriendState),
    C(288, 36, RecvShowFlags),
    C(289, 28, RecvActorStateFlags),
    C(292, 44, RecvConsiderRes),
    C(306, 28, RecvLogoutRes),
    C(312, 28, RecvHelpTrigger),
    C(316, 36, RecvCharaInfoRes, RunPastLength<36>),
    I(318),
    I(320),
    I(322),
    C(324, 28, RecvTechUpdate, RunPastLength<28>),
    C(325, 28, RecvWindowOpenReq),
    O(327, 12, ENetOwnerMsg::RelearnRefresh),
    C(329, 28, RecvSkillRelearnList, RunPastLength<28, 24>),
    C(330, 28, RecvSkillDeck, RunAt<28>),
    C(333, 592, RecvServerMessage),
    C(338, 20, RecvWindowCommand),
    C(339, 32, RecvPendingSelect),
    C(340, 28, RecvMoviePlayReq),
    C(343, 12, RecvMovieEndRes),
    C(347, 26, RecvTimeLimit),
    C(349, 112, RecvChatRoomInfo, RunAt<112>),
    C(351, 124, RecvChatRoomUpdate, RunAt<124>),
    C(353, 16, RecvChatRoomSettingsRes),
    C(355, 16, RecvChatRoomLeave),
    C(357, 28, RecvActorName),
    C(359, 32, RecvChatRoomFace),
    O(360, 28, ENetOwnerMsg::PartyItemBoxAdd, Counted<24, 28, 16>),
    C(361, 28, RecvActorPosSync, Counted<24, 28, 16>),
    C(363, 32, RecvActorKnown),
    C(364, 36, RecvPlayTimeLimit),
    O(368, 12, ENetOwnerMsg::ElmRefineResult),
    O(370, 12, ENetOwnerMsg::RefineResult),
    O(372, 12, ENetOwnerMsg::RefineCheckRes),
    O(376, 28, ENetOwnerMsg::ItemSlotInfo),
    C(378, 16, RecvSystemMessage),
    O(380, 12, ENetOwnerMsg::GuildCreateRes),
    O(382, 12, ENetOwnerMsg::GuildDisbandRes),
    O(383, 12, ENetOwnerMsg::GuildDisbanded),
    O(385, 12, ENetOwnerMsg::GuildMessage),
    O(387, 12, ENetOwnerMsg::GuildCardRes),
    I(389),
    O(391, 12, ENetOwnerMsg::GuildKickRes),
    O(393, 12, ENetOwnerMsg::GuildLeaderRes),
    O(395, 12, ENetOwnerMsg::GuildRightsRes),
    C(398, 32, RecvServiceWindowOpen),
    C(400, 32, RecvServiceWindowClose),
    O(403, 12, ENetOwnerMsg::CreatorResult),
    O(405, 12, ENetOwnerMsg::CreatorRefused),
    O(407, 12, ENetOwnerMsg::CreatorRefused),
    O(408, 12, ENetOwnerMsg::CreatorState),
    O(410, 12, ENetOwnerMsg::GrowthItemInfo),
    C(413, 101, RecvTradeAsk),
    C(415, 44, RecvTradeState, TradeStateRun),
    C(417, 20, RecvTradeClose),
    C(418, 32, RecvEmoteUsable, Counted<28, 32, 4, ECount::U32>),
    C(423, 24, RecvSkitStart),
    C(425, 40, RecvCharaTitleAdd),
    C(426, 136, RecvCharaTitleSet),
    C(429, 36, RecvCharaTitleAddRes),
    C(430, 68, RecvCharaTitleList),
    C(431, 30, RecvCharaTitleName),
    C(434, 12, RecvTitleRequestNotice),
    C(435, 12, RecvTitleRequestNotice),
    C(437, 12, RecvTitleRequestNotice),
    C(439, 12, RecvTitleRequestNotice),
    C(441, 12, RecvTitleRequestNotice),
    C(451, 40, RecvInviteArrive),
    C(453, 12, RecvInviteResult),
};

// The case of each type of the range: one lookup per message.
const std::array<const t_GsCase*, kLastType + 1>& CaseTable() {
  // Built on the first call and kept. The pointers stay valid because kCases has static storage,
  // and the empty braces leave null in every slot without a row: slot 52 points to the floor
  // connect row, slot 53 is null.
  static const auto table = [] {
    std::array<const t_GsCase*, kLastType + 1> byType{};
    // If two rows had the same type, the later one would silently replace the earlier, so a type
    // may stand in kCases only once.
    for (const t_GsCase& c : kCases) byType[c.ushType] = &c;
    return byType;
  }();
  return table;
}

// Expects a message whose header has already been tested. Each step returns early on failure, so a
// handler or owner sees only messages that passed both the size test and the row's check.
void Run(const t_GsCase& c, const uint8_t* p, size_t uSize) {
  // Comes before the size test so that ignored types leave no log line, however short they are.
  if (c.eForm == EForm::Ignore) return;
  if (uSize < c.ushMinSize) {
    GsLog("game server: message %u of %zu bytes dropped, %u needed\n", c.ushType, uSize, c.ushMinSize);
    return;
  }
  // Must follow the size test, because the checks read words inside the fixed fields at once: the
  // one for type 163 reads its count at 40, which the minimum of 44 covers.
  if (c.pfnCheck != nullptr && !c.pfnCheck(p, uSize)) return;
  switch (c.eForm) {
    case EForm::Case:
      // Returns instead of breaking, so the hand-over below is left to the Owner, Answer and Drop
      // forms.
      c.pfnCase(p, uSize);
      return;
    case EForm::Answer:
      // The answer is stored before the owner is told. The result is not looked at, so the owner
      // gets the message whether or not it was stored.
      GsStoreAnswer(p, uSize, c.ushKeep);
      break;
    case EForm::Drop:
      GsDropWaiting(p);
      break;
    default:
      break;
  }
  if (c.bOwner) GsToOwner(c.eOwner, p, uSize);
}

}  // namespace

// The upper bound has to be tested before the lookup, as the type is the array index. Types below
// 52 need no test, their slots being null.
bool IsGsReceiveType(uint16_t ushType) {
  return ushType <= kLastType && CaseTable()[ushType] != nullptr;
}

bool RecvPacketClToGs(qvk::t_NNetUserBase* pLink, const void* pMsg, int iSize, int iWireSize) {
  CNetContextCl* pContext = GetNetContext();
  // Without a context the message is not even counted; true is still returned.
  if (pContext == nullptr) return true;
  // Counts before any test, so messages that are dropped later and the link's own ones are part of
  // the traffic figures too.
  if (pContext->m_pStatGs != nullptr)
    pContext->m_pStatGs->CountRecv(static_cast<uint32_t>(iSize), static_cast<uint32_t>(iWireSize));
  const auto* p = static_cast<const uint8_t*>(pMsg);
  // Must stay ahead of the header test, which would log the link's own short messages as damaged.
  // The type is read only once 3 bytes are there.
  if (iSize >= 3 && qvk::t_NNetMessangerData::GetType(p) < kFirstGameType) return true;
  // Nothing reads a message that cannot hold its header or disagrees with its size, the dispatch manager
  // neither.
  if (iSize < static_cast<int>(sizeof(qvk::t_NNetMessangerData)) || NGetLE16(p + 3) != iSize) {
    // Type 0 in the log stands for a message too short to hold a type.
    GsLog("game server: message %u of %d bytes dropped (header or size)\n",
          iSize >= 3 ? qvk::t_NNetMessangerData::GetType(p) : 0u, iSize);
    return true;
  }
  CGameNetClToGs* pGameNet = pContext->m_pGameNet;
  // When the dispatch manager returns true the message is finished and its table row does not run.
  // Without a game net the message goes straight to the table.
  if (pGameNet != nullptr &&
      pGameNet->m_pDispatch->Dispatch(reinterpret_cast<UINT_PTR>(pLink), pMsg, static_cast<UINT_PTR>(iSize),
                                      static_cast<UINT_PTR>(iWireSize)))
    return true;
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(p);
  // The range is tested before the array is indexed: a type of 500 would otherwise read past slot
  // 453.
  if (ushType < kFirstType || ushType > kLastType || CaseTable()[ushType] == nullptr) return true;
  // Covers the row's check as well as its handler or owner, so a record run that does not end
  // costs this one message and the exception does not leave the callback. Exceptions of other
  // types are not caught here.
  try {
    Run(*CaseTable()[ushType], p, static_cast<size_t>(iSize));
  } catch (const CNInfinityLoopException& e) {
    GsLog("game server: message %u dropped, record run without end (%s:%d)\n", ushType, e.m_pszFile,
          e.m_nLine);
  }
  return true;
}
