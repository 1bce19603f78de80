/*
 * Turns game-server messages into calls of the play hooks and system messages. Each receiving
 * function starts with t_Receiver::Take, which checks the size and fetches the context, and only
 * then reads little-endian fields at fixed offsets. Handlers that concern the own player also ask
 * for it through Own and mostly stop when there is none. The first data carries a run of records
 * as well, which is checked as a whole before any hook is called.
 */
#include "GameNetHandlers.h"

#include "CChunkRun.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CheckedName.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"
#include "WireText.h"
#include "t_ChunkDataHead.h"

#include <Net_LeBytes.h>
#include <Sys_ExLogFile.h>

#include <cstring>
#include <string>

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

namespace {

constexpr const char* kSource = "CGameNetClToGs";

// The play hooks and the receive context, or false (and a log line for a
// message shorter than uNeeded).
struct t_Receiver {
  // Both pointers are set by Take. Net and Own use them without a null test, so they may be called
  // only after Take returned true.
  CNetContextCl* m_pContext = nullptr;
  CNetPlayHooks* m_pHooks = nullptr;

  bool Take(uint16_t ushType, size_t uSize, size_t uNeeded) {
    if (uSize < uNeeded) {
      qvk::NLogPrintf(qvk::NGetGlobalLog(), "game server: message %u of %zu bytes dropped, %zu needed\n",
                      ushType, uSize, uNeeded);
      return false;
    }
    m_pContext = GetNetContext();
    m_pHooks = m_pContext != nullptr ? m_pContext->m_pPlayHooks : nullptr;
    // A message that is long enough but finds no hooks or no game connection is refused without a
    // log line.
    return m_pHooks != nullptr && m_pContext->m_pGameNet != nullptr;
  }
  CGameNetClToGs& Net() const { return *m_pContext->m_pGameNet; }
  bool Own(t_NetOwnPlayer& own) const { return m_pHooks->GetOwnPlayer(own); }
};

// Least sizes by record id, covering the fixed fields RecvFirstData reads. For record 169 the 12
// bytes also keep uRecord - 12 from wrapping: at the minimum it gives 0 bytes of node data.
size_t FirstDataMinSize(uint16_t ushId) {
  switch (ushId) {
    case 168:
      return 20;
    case 169:
    case 170:
      return 12;
    default:
      return 0;
  }
}

constexpr int kChatSystem = 14;

}  // namespace

void RecvFirstData(const uint8_t* pMsg, size_t uSize) {
  constexpr size_t kRunStart = 40;
  t_Receiver rx;
  if (!rx.Take(58, uSize, kRunStart)) return;
  // A word at 12 equal to the run's start, 40, means that no records follow.
  const bool bHasRun = NGetLE32(pMsg + 12) != kRunStart;
  if (bHasRun && !CChunkRun::Check(pMsg, uSize, kRunStart, kSource, __LINE__, FirstDataMinSize)) {
    qvk::NLogPrintf(qvk::NGetGlobalLog(), "game server: first data of %zu bytes dropped (damaged records)\n",
                    uSize);
    return;
  }
  // A refusal here ends the whole handler, the own player's part included.
  if (!rx.m_pHooks->TakeFirstData()) return;
  const uint32_t dwFloorId = NGetLE32(pMsg + 36);
  // The markers are cleared even when the message has no run; with the operands swapped, old
  // markers would stay in that case. A false result skips the records, but the own player's part
  // below still runs.
  if (rx.m_pHooks->ClearFloorMarkers(dwFloorId) && bHasRun) {
    CChunkRun run(pMsg, uSize, kRunStart, kSource, __LINE__);
    while (const uint8_t* r = run.Next()) {
      const size_t uRecord = t_ChunkDataHead::GetSize(r);
      switch (t_ChunkDataHead::GetId(r)) {
        case 168:
          rx.m_pHooks->AddFloorMarker(dwFloorId, NGetLE64(r + 4), static_cast<int16_t>(NGetLE16(r + 12)),
                                      static_cast<int16_t>(NGetLE16(r + 14)), static_cast<int8_t>(r[16]),
                                      static_cast<int8_t>(r[17]));
          break;
        case 169:
          rx.m_pHooks->ApplyNodeRuns(dwFloorId, NGetLE32(r + 8), r + 12, uRecord - 12);
          break;
        case 170: {
          const char* pszName = reinterpret_cast<const char*>(r + 8);
          // The name is bounded by the rest of its record, so one without a closing zero does not
          // run into the next record.
          rx.m_pHooks->PlayMovie(NGetLE32(r + 4), std::string(pszName, strnlen(pszName, uRecord - 8)));
          break;
        }
        default:
          break;
      }
    }
  }
  t_NetOwnPlayer own;
  if (!rx.Own(own)) return;
  SendActorRefreshReq(own.m_qwId, true);
  if (own.m_dwPartyId != 0) rx.m_pHooks->RequestPartyData(own.m_dwPartyId);
  rx.m_pHooks->SetOwnFlag(pMsg[18] != 0);
  // The mode is a signed byte, so 255 arrives as -1. Only mode 1 shows the frame; every other
  // value hides it.
  const auto cFollowMode = static_cast<int8_t>(pMsg[19]);
  rx.m_pHooks->SetFollowState(cFollowMode, NGetLE32(pMsg + 20), NGetLE32(pMsg + 24));
  rx.m_pHooks->ShowFollowFrame(cFollowMode == 1);
}

void RecvBattleMembers(const uint8_t* pRecord, size_t uSize, uint32_t dwFloorId, uint64_t qwBattleId) {
  constexpr size_t kRecordSize = 344;  // up to the last of the four equipment slots at 216
  t_Receiver rx;
  // The size checked is that of the single record, not of the message around it; 89 serves the log
  // line.
  if (!rx.Take(89, uSize, kRecordSize)) return;
  char16_t szName[32];
  ReadCheckedName(pRecord + 60, szName, 32);
  const uint64_t qwId = NGetLE64(pRecord + 4);
  t_NetOwnPlayer own;
  // Without an own player the member is still created, just not marked as own. Own has to come
  // first because it fills the id compared after it.
  const bool bOwn = rx.Own(own) && own.m_qwId == qwId;
  // The slots, the flag at 212 and the partner at 36 go with the creation.
  rx.m_pHooks->CreateBattleMember(dwFloorId, qwBattleId, qwId, szName, pRecord, bOwn);
}

void RecvPendingSelect(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  t_NetOwnPlayer own;
  if (!rx.Take(339, uSize, 32) || !rx.Own(own)) return;
  CActorCl* pActor = rx.Net().FindActorOrRequest(NGetLE64(pMsg + 12), NGetLE32(pMsg + 20), true);
  // The null test matters beside the comparison: an actor not found must not match an own player
  // whose actor pointer is null too.
  if (pActor != nullptr && pActor == own.m_pActor)
    rx.m_pHooks->SetPendingChoice(static_cast<int32_t>(NGetLE32(pMsg + 24)),
                                  static_cast<int32_t>(NGetLE32(pMsg + 28)));
}

void RecvSkitStart(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  if (!rx.Take(423, uSize, 24)) return;
  // The skit starts only when its actor is found now; otherwise the message is dropped here and
  // not kept for later.
  if (rx.Net().FindActorOrRequest(NGetLE64(pMsg + 16), NGetLE32(pMsg + 12), true) != nullptr)
    rx.m_pHooks->StartSkit(pMsg, uSize);
}

void RecvRestrictionNotice(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  if (!rx.Take(138, uSize, 40) || rx.m_pHooks->FindActor(NGetLE64(pMsg + 24)) == nullptr) return;
  // The two flag words are independent: both lines appear when both are set, the word at 36 first,
  // and a zero word prints nothing.
  if (const uint32_t dwFlags = NGetLE32(pMsg + 36))
    PutSysMsg(kChatSystem, 107, 1645, BuildRestrictionText(dwFlags).c_str());
  if (const uint32_t dwFlags = NGetLE32(pMsg + 32))
    PutSysMsg(kChatSystem, 106, 1646, BuildRestrictionText(dwFlags).c_str());
}

void RecvFriendState(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  t_NetOwnPlayer own;
  // The state is taken only when the id at 20 is the own player's.
  if (!rx.Take(286, uSize, 28) || !rx.Own(own) || own.m_qwId != NGetLE64(pMsg + 20)) return;
  if (rx.m_pHooks->HasFriendWindow()) rx.m_pHooks->FriendWindowTakeState(pMsg, uSize);
}

void RecvFriendListOp(const uint8_t* pMsg, size_t uSize) {
  constexpr int kFriendColour = 99;
  t_Receiver rx;
  t_NetOwnPlayer own;
  // The 108 bytes reach to the end of the name: 44 plus 32 units of 2 bytes.
  if (!rx.Take(283, uSize, 108) || !rx.m_pContext->IsStarted() || !rx.Own(own) ||
      !rx.m_pHooks->HasFriendWindow())
    return;
  const uint32_t dwOperation = NGetLE32(pMsg + 24);
  const int32_t nResult = static_cast<int32_t>(NGetLE32(pMsg + 32));
  const uint64_t qwId = NGetLE64(pMsg + 36);
  const std::u16string name = ReadWireText(pMsg + 44, 32);
  switch (dwOperation) {
    case 1:
    case 2:
      // Operations 1 and 2 share one hook, told apart by its first argument. Of the negative
      // results only -1 gives a message; the others pass silently.
      if (nResult >= 0)
        rx.m_pHooks->FriendWindowEntry(dwOperation == 1, NGetLE32(pMsg + 28), qwId, name);
      else if (nResult == -1)
        PutSysMsg(kChatSystem, kFriendColour, 2500);
      return;
    case 3:
    case 4:
    case 7:
      rx.m_pHooks->FriendListEntry(static_cast<int>(dwOperation), qwId, name);
      return;
    case 6:
      PutSysMsg(kChatSystem, kFriendColour, 2510);
      return;
    case 8:
      if (nResult == -8) PutSysMsg(kChatSystem, kFriendColour, 2500);
      return;
    default:
      return;
  }
}

void RecvHelpTrigger(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  // A message with a word other than 0 at 16 queues nothing.
  if (rx.Take(312, uSize, 28) && NGetLE32(pMsg + 16) == 0)
    rx.m_pHooks->QueueHelpRequest(NGetLE32(pMsg + 12), NGetLE32(pMsg + 20), NGetLE32(pMsg + 24));
}

// Walks the 28 mask bits from low to high and gives at most one id per bit, so the array cannot
// overflow. Group 0 gives ids 1 to 28, group 1 gives 29 to 56, and groups above 2 give none. Group
// 2 is irregular: 0x20010011 has bits 0, 4 and 16 set and yields 57, 63 and 62, in that order.
int WindowCommandIds(uint32_t dwGroupMask, uint32_t (&adwIds)[28]) {
  const uint32_t dwGroup = dwGroupMask >> 28;
  int nCount = 0;
  for (uint32_t bit = 0; bit < 28 && dwGroup <= 2; ++bit) {
    if ((dwGroupMask & (1u << bit)) == 0) continue;
    uint32_t dwId = dwGroup == 0 ? bit + 1 : bit + 29;
    if (dwGroup == 2) {
      if (bit <= 3)
        dwId = bit + 57;
      else if (bit == 4)
        dwId = 63;
      else if (bit <= 15)
        dwId = bit + 59;
      else if (bit == 16)
        dwId = 62;
      else
        continue;  // bits 17 to 27 of group 2 name no window
    }
    adwIds[nCount++] = dwId;
  }
  return nCount;
}

void RecvWindowCommand(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  if (!rx.Take(338, uSize, 20)) return;
  uint32_t adwIds[28];
  const int nCount = WindowCommandIds(NGetLE32(pMsg + 12), adwIds);
  const bool bOpen = NGetLE32(pMsg + 16) != 0;
  // Only the first nCount ids are filled in, and one command opens or closes all of them alike.
  for (int i = 0; i < nCount; ++i) rx.m_pHooks->ShowWindowById(adwIds[i], bOpen);
}

void RecvQuestResult(const uint8_t* pMsg, size_t uSize) {
  t_Receiver rx;
  if (!rx.Take(282, uSize, 32)) return;
  const uint32_t dwResult = NGetLE32(pMsg + 28);
  // The result is unsigned, so a negative value from the server counts as large and is dropped
  // too.
  if (dwResult > 3) return;
  // Results 0 to 2 close the quest window, while 3 leaves it as it is. The message follows the
  // result: 0 gives 8623 and 3 gives 8626.
  if (dwResult < 3) rx.m_pHooks->CloseQuestWindow();
  PutSysMsg(kChatSystem, 4, 8623 + dwResult);
}
