/*
 * Applies the game server's battle messages to the battle instance, the own character data and the
 * enemy list. A start creates the battle from its head record, walks the records behind it, and
 * only then changes the own state, lists the enemies, starts camera and jingle and replies. A join
 * feeds its records through the same TakeMember into a battle that already exists. Escape, effect
 * and end look the battle up by floor and battle id and do nothing when it is not found. What the
 * walk learns travels to the later steps in t_MemberWalk.
 */
#include "Battle/RecvBattleFlow.h"

#include "Battle/BattleLookup.h"
#include "Battle/BattleWindows.h"
#include "Battle/CBattleInstanceCl.h"
#include "Battle/CBtlActorCl.h"
#include "Battle/CBtlActorManagerCl.h"
#include "CActorCl.h"
#include "CCharaStateHooks.h"
#include "CChunkRun.h"
#include "CEmotionIconManager.h"
#include "CFloorCl.h"
#include "CGameContextCl.h"
#include "CGameSoundCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "CNoticeBoard.h"
#include "CPlaySessionCl.h"
#include "CSpeechBalloonManager.h"
#include "Chat/ChatKinds.h"
#include "CheckedName.h"
#include "FormatWString.h"
#include "GameNetHandlers.h"
#include "GsRecvCommon.h"
#include "SysMsgOutput.h"
#include "Ui/CGWBtlEnemyListFrame.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <vector>


using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr const char* kSource = "RecvBattleFlow";
constexpr uint16_t kHeadRecord = 88;
constexpr uint16_t kMemberRecord = 89;
constexpr uint16_t kBuffRecord = 97;
constexpr size_t kHeadRecordSize = 44;
constexpr uint16_t kStartReply = 158;
constexpr uint16_t kStartReplySize = 32;
// Offsets in the message handed to CChunkRun for the records. That kStartRun equals
// kHeadRecordSize is chance: one is a place in the message, the other a record's length.
constexpr size_t kStartRun = 44;
constexpr size_t kJoinRun = 28;

// The start's participant records: the own start cell and the members made.
struct t_MemberWalk {
  // These values remain when no record carries the own id: start cell -1, -1 and partner 0.
  int32_t anOwnStart[2] = {-1, -1};
  uint64_t qwPartner = 0;
  std::vector<uint64_t> participants;
};

// Offsets from the start of a member record. ReadBtlMemberRecord reads a name at 60 and a flag at
// 194 too, so a change of layout concerns both places.
constexpr size_t kMemberNameAt = 60;
constexpr size_t kMemberQuietAt = 194;
constexpr size_t kMemberMarkAt = 196;
constexpr int32_t kMarkBalloon = 10201000;
constexpr uint32_t kChatColourSystem = 4;
constexpr uint32_t kMarkMessage = 7400;

// A line on the battle's notice board, said in the chat too.
void AddBattleNotice(const char16_t* pszFormat, const char16_t* pszName) {
  const CMyCharaManagerSetCl* pSet = GetMyCharaManagers();
  if (pSet == nullptr || pSet->m_pNotices == nullptr) return;
  const std::u16string text = FormatWString(pszFormat, pszName);
  pSet->m_pNotices->AddNotice(text.c_str(), 0xFFFFFFFF, 1.0f, 120, false, kChatColourSystem);
}

// A participant the start marks: a surprise balloon over its field
// character instead of what it was saying; the own one is told in the chat.
void MarkMember(uint64_t qwId, uint64_t qwOwnId, bool bPvp) {
  // A participant without a field character is skipped altogether, so even the own chat line
  // depends on the own field actor being found.
  if (GsFindActor(qwId) == nullptr) return;
  ShowEmotionIcon(qwId, kMarkBalloon);
  const CGameContextCl* pGame = GsGame();
  if (pGame != nullptr && pGame->m_pSpeechBalloons != nullptr) pGame->m_pSpeechBalloons->RemoveChara(qwId);
  if (qwId != qwOwnId) return;
  if (bPvp)
    PutSysMsgF(kChatTypeSystem, kChatColourSystem, u"PvP参戦！");
  else
    PutSysMsg(kChatTypeSystem, kChatColourSystem, kMarkMessage);
}

// Record 89: the battle actor through the receive side's builder.
void TakeMember(const uint8_t* r, uint32_t dwFloorId, uint64_t qwBattleId, uint64_t qwOwnId, t_MemberWalk& walk) {
  RecvBattleMembers(r, t_ChunkDataHead::GetSize(r), dwFloorId, qwBattleId);
  // The id is noted whether or not an actor came of it; ListEnemies looks each one up again.
  walk.participants.push_back(NGetLE64(r + 4));
  if (NGetLE64(r + 4) != qwOwnId) return;
  // The cast to int16_t keeps the sign: 0xFFFF becomes -1, not 65535.
  walk.anOwnStart[0] = static_cast<int16_t>(NGetLE16(r + 20));
  walk.anOwnStart[1] = static_cast<int16_t>(NGetLE16(r + 22));
  walk.qwPartner = NGetLE64(r + 36);
}

// Record 97: the actor's action buffs, or a scratch list; false stops the walk.
bool TakeBuffs(const uint8_t* r, CChunkRun& run) {
  CNetPlayHooks* pHooks = GsHooks();
  CCharaStateHooks* pState = pHooks != nullptr ? pHooks->GetCharaStateHooks() : nullptr;
  // Without the state hooks the record is passed over and the walk goes on; only a false from
  // DecodeList ends it.
  if (pState == nullptr) return true;
  t_CharaRef chara;
  chara.m_pField = GsFindActor(NGetLE64(r + 4));
  return pState->DecodeList(kBuffRecord, chara.IsValid(), chara, run, r);
}

// Fills bytes 12 to 31 of the 32-byte reply: twelve bytes copied from offset 16 of the start
// message, then the battle id from the head record. The floor id at offset 24 of the message
// therefore lands at 20 in the reply.
void SendStartReply(const uint8_t* pMsg, const uint8_t* pHead) {
  uint8_t buffer[kStartReplySize];
  CNetRequest reply = GsReplyTo(buffer, kStartReply, kStartReplySize, pMsg);
  reply.Bytes(12, pMsg + 16, 12).Bytes(24, pHead + 8, 8);
  GsSendReply(reply);
}

// Reads the part of the head record that describes the battle; the bytes 24 to 35 between the two
// creation words are taken by EnterBattleState. The last byte read is 40, within the record's 44.
t_BattleCreateInfo CreateInfo(const uint8_t* pHead) {
  t_BattleCreateInfo info;
  info.qwBattleId = NGetLE64(pHead + 8);
  info.nBackgroundId = static_cast<int32_t>(NGetLE32(pHead + 16));
  info.adwCreationWords[0] = NGetLE32(pHead + 20);
  info.adwCreationWords[1] = NGetLE32(pHead + 36);
  info.byFlag = pHead[40] != 0 ? 1 : 0;
  return info;
}

// The own data takes the start: state 1 with the start points and time.
void EnterBattleState(CMyCharaDataCl& own, const t_MemberWalk& walk, const uint8_t* pHead) {
  own.m_dwBattleState = 1;
  own.m_anBattleState[0] = walk.anOwnStart[0];
  own.m_anBattleState[1] = walk.anOwnStart[1];
  own.m_dwBattleStartTime = timeGetTime();
  own.m_adwBattleIdRecord[0] = own.m_dwBattleStartTime;
  own.m_adwBattleIdRecord[1] = NGetLE32(pHead + 24);
  own.m_adwBattleIdRecord[2] = NGetLE32(pHead + 28);
  own.m_qwBattlePartner = walk.qwPartner;
  own.m_anPartnerStart[0] = static_cast<int16_t>(NGetLE16(pHead + 32));
  own.m_anPartnerStart[1] = static_cast<int16_t>(NGetLE16(pHead + 34));
}

// The participants on another side than the own battle actor's join the enemy list.
void ListEnemies(const t_MemberWalk& walk, uint32_t dwFloorId, uint64_t qwBattleId) {
  // Needs the battle actors to exist, so it runs after the record walk. Sides are compared with
  // the own battle actor; without one, or without the list window, nothing is added. Ids that have
  // no battle actor are skipped.
  CGWBtlEnemyListFrame* pList = FindBtlEnemyList();
  const CActorCl* pOwnActor = GsOwnActor();
  const CBtlActorCl* pOwn =
      pOwnActor != nullptr ? FindBattleActor(dwFloorId, qwBattleId, pOwnActor->m_qwUid, false) : nullptr;
  if (pList == nullptr || pOwn == nullptr) return;
  for (uint64_t qwId : walk.participants) {
    const CBtlActorCl* pActor = qwId != pOwn->m_qwUid ? pOwn->GetManager()->Find(qwId) : nullptr;
    if (pActor != nullptr && pActor->GetSide() != pOwn->GetSide()) pList->AddEnemy(qwId);
  }
}

}  // namespace

// Gives the least length that makes the fixed offsets used on a record valid. Whoever reads a
// field further back in a record has to raise its size here. A 0 means that no minimum is set for
// the id.
size_t BattleRecordMinSize(uint16_t ushId) {
  switch (ushId) {
    case kHeadRecord:
      return kHeadRecordSize;
    case kMemberRecord:
      return kBtlMemberRecordSize;
    case kBtlEffectRecordId:
      return kBtlEffectRecordSize;
    default:
      return 0;
  }
}

// Takes a start only for the floor the session is on and for a battle it does not already know.
// Every refusal returns before the own data changes and without a reply, so a reply goes out only
// for a start that was carried through.
void RecvBattleStart(const uint8_t* pMsg, size_t uSize) {
  CGameContextCl* pGame = GsGame();
  CMyCharaDataCl* pOwn = GsOwnCharaData();
  CActorCl* pOwnActor = GsOwnActor();
  CPlaySessionCl* pSession = pGame != nullptr ? pGame->m_pPlaySession : nullptr;
  const uint32_t dwFloorId = NGetLE32(pMsg + 24);
  const uint32_t dwMsgNo = NGetLE32(pMsg + 5);
  // A start while the battle scene runs is not taken: one battle at a time.
  if (pOwn == nullptr || pOwn->m_dwBattleFlag != 0 || pOwn->m_byInBattle != 0 || pSession == nullptr ||
      pOwnActor == nullptr ||
      dwFloorId != pSession->m_dwFloorId || pSession->IsBattle(NGetLE64(pMsg + 28), dwMsgNo))
    return;
  CChunkRun run(pMsg, uSize, kStartRun, kSource, __LINE__);
  const uint8_t* pHead = run.Next();
  CFloorCl* pFloor = GsFindFloor(dwFloorId);
  // The first record has to be the head, because the battle is created from it before any
  // participant can be added.
  if (pHead == nullptr || t_ChunkDataHead::GetId(pHead) != kHeadRecord || pFloor == nullptr) return;
  const t_BattleCreateInfo info = CreateInfo(pHead);
  CBattleInstanceCl* pBattle = CBattleInstanceCl::Create(pFloor->m_Battles, info);
  if (pBattle == nullptr) return;
  pSession->SetNextBattle(info.qwBattleId, dwMsgNo);
  // Emptied before the walk so that no enemy of an earlier battle stays listed; ListEnemies fills
  // it again afterwards.
  if (CGWBtlEnemyListFrame* pList = FindBtlEnemyList()) pList->Clear();
  t_MemberWalk walk;
  // Records with other ids are passed over. A failed buff record ends the walk, but the steps
  // below still run with the participants gathered so far.
  while (const uint8_t* r = run.Next()) {
    const uint16_t ushId = t_ChunkDataHead::GetId(r);
    if (ushId == kMemberRecord) {
      TakeMember(r, dwFloorId, info.qwBattleId, pOwnActor->m_qwUid, walk);
      if (r[kMemberMarkAt] != 0) MarkMember(NGetLE64(r + 4), pOwnActor->m_qwUid, info.byFlag != 0);
    } else if (ushId == kBtlEffectRecordId)
      pBattle->QueueEffect(ReadBtlEffectRecord(r));
    else if (ushId == kBuffRecord && !TakeBuffs(r, run))
      break;
  }
  // Comes after the walk because the own start cell and the partner are known only from the own
  // member record.
  EnterBattleState(*pOwn, walk, pHead);
  ListEnemies(walk, dwFloorId, info.qwBattleId);
  if (CGWBtlEnemyListFrame* pList = FindBtlEnemyList()) pList->Relayout(true);
  pBattle->StartCamera();
  if (CGameSoundCl* pSound = GetGameSound()) pSound->PlayJingleBattle();
  SendStartReply(pMsg, pHead);
}

// Adds late participants to a battle that is already there; no head record is expected and the own
// battle state is left alone.
void RecvBattleJoin(const uint8_t* pMsg, size_t uSize) {
  const uint32_t dwFloorId = NGetLE32(pMsg + 16);
  const uint64_t qwBattleId = NGetLE64(pMsg + 20);
  const CActorCl* pOwnActor = GsOwnActor();
  const CBattleInstanceCl* pBattle =
      pOwnActor != nullptr ? FindBattleInstance(dwFloorId, qwBattleId, false) : nullptr;
  if (pBattle == nullptr) return;
  CChunkRun run(pMsg, uSize, kJoinRun, kSource, __LINE__);
  t_MemberWalk walk;
  while (const uint8_t* r = run.Next()) {
    if (t_ChunkDataHead::GetId(r) != kMemberRecord) continue;
    // The notice is left out in PvP battles and for records whose byte 194 is set; the participant
    // is added in either case.
    if (!pBattle->IsPvp() && r[kMemberQuietAt] == 0) {
      char16_t szName[32];
      ReadCheckedName(r + kMemberNameAt, szName, 32);
      AddBattleNotice(u"%sが参加しました。", szName);
    }
    // Passing 0 as the own id keeps a joiner's start cell from being taken for the own one; only
    // the list of participants is used afterwards.
    TakeMember(r, dwFloorId, qwBattleId, 0, walk);
  }
  ListEnemies(walk, dwFloorId, qwBattleId);
}

void RecvBattleEscape(const uint8_t* pMsg, size_t /*uSize*/) {
  CBattleInstanceCl* pBattle = FindBattleInstance(NGetLE32(pMsg + 12), NGetLE64(pMsg + 16), true);
  CBtlActorCl* pActor = pBattle != nullptr ? pBattle->GetActors()->Find(NGetLE64(pMsg + 24)) : nullptr;
  if (pActor == nullptr) return;
  // Releases the field character from the battle; the battle actor itself goes separately below.
  if (CActorCl* pField = GsFindActor(pActor->m_qwUid)) pField->SetBattle(0, 0);
  // The shortened name is a temporary that lives until the end of this statement, long enough for
  // the call. Remove has to stay last, since the lines before it still read the actor.
  AddBattleNotice(u"%sが逃走しました。", pActor->GetNameString().substr(0, 32).c_str());
  pBattle->GetActors()->Remove(pActor);
}

void RecvBattleEffect(const uint8_t* pMsg, size_t /*uSize*/) {
  if (CBattleInstanceCl* pBattle = FindBattleInstance(NGetLE32(pMsg + 12), NGetLE64(pMsg + 16), true))
    pBattle->PlayEffect(NGetLE32(pMsg + 24), ReadBtlVec3(pMsg + 28), ReadBtlVec3(pMsg + 40), NGetLE32(pMsg + 52), 0);
}

void RecvBattleEnd(const uint8_t* pMsg, size_t /*uSize*/) {
  CBattleInstanceCl* pBattle = FindBattleInstance(NGetLE32(pMsg + 12), NGetLE64(pMsg + 16), true);
  // The check makes a repeated end message harmless to a battle that is already ending.
  if (pBattle != nullptr && !pBattle->GetActors()->IsEnded()) pBattle->GetActors()->EndBattle();
}
