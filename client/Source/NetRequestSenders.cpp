/*
 * Builds the client's requests to the game server field by field and sends them. A sender makes a
 * t_NetSender, tests it before touching its hooks or own player, writes fields from offset 12 on
 * through a CNetRequest laid over a buffer, and sends that. Requests without a tracked answer go
 * out with SendPlain, often through SendPlainRequest and the small layout helpers. The others use
 * SendWaiting with a handle: move, actor check and return home refuse while the handle is
 * outstanding, while play state and battle command cancel the old request first.
 */
#include "NetRequestSenders.h"

#include "CGameContextCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetRequest.h"
#include "CSpeechBalloonManager.h"
#include "PackStringPairs.h"

#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_ExLogFile.h>

#include <algorithm>
#include <cstring>

namespace {

// The two orders in which requests name the own player at offset 12.
CNetRequest& OwnIdWord(CNetRequest& request, const t_NetOwnPlayer& own) {
  // Both orders fill offsets 12 to 23, so the next field starts at 24 either way. The 64-bit id
  // lies at 12 here and at 16 in OwnWordId; taking the wrong helper keeps the size right but
  // garbles both fields.
  return request.U64(12, own.m_qwId).U32(20, own.m_dwFloorId);
}

CNetRequest& OwnWordId(CNetRequest& request, const t_NetOwnPlayer& own) {
  return request.U32(12, own.m_dwFloorId).U64(16, own.m_qwId);
}

// A plain request of nSize bytes: {own id, own word} then a value, which the
// caller writes. Sent when the sender is ready.
template <size_t N, class Fill>
bool SendPlainRequest(uint16_t ushType, Fill fill) {
  // Readiness is tested before fill runs, because fill reads the own player. N is the size of the
  // whole message, so every field a fill writes must end within it: a u32 at 24 needs N to be at
  // least 28.
  t_NetSender sender;
  if (!sender.Ready()) return false;
  uint8_t buffer[N];
  CNetRequest request(buffer, ushType, N);
  fill(request, sender.m_Own);
  sender.SendPlain(request);
  return true;
}

// 12 own id, 20 own word, 24 a u32.
bool SendIdWordValue(uint16_t ushType, uint32_t dwValue) {
  return SendPlainRequest<28>(
      ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) { OwnIdWord(r, own).U32(24, dwValue); });
}

// 12 own word, 16 own id, 24 a u32.
bool SendWordIdValue(uint16_t ushType, uint32_t dwValue) {
  return SendPlainRequest<28>(
      ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) { OwnWordId(r, own).U32(24, dwValue); });
}

// 12 own id, 20 own word, 24 a u64.
bool SendIdWordU64(uint16_t ushType, uint64_t qwValue) {
  return SendPlainRequest<32>(
      ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) { OwnIdWord(r, own).U64(24, qwValue); });
}

// 12 an actor id, 20 own word, 24 a u32 (and optionally a byte at 28).
template <size_t N>
bool SendActorValue(uint16_t ushType, uint64_t qwId, uint32_t dwValue, uint8_t byFlag = 0) {
  return SendPlainRequest<N>(ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    r.U64(12, qwId).U32(20, own.m_dwFloorId).U32(24, dwValue);
    // Only the 32-byte form has room for the flag: offset 28 is one past the end of the 28-byte
    // form, whose callers leave byFlag at 0.
    if (N > 28) r.U8(28, byFlag);
  });
}

// 12 own word, 16 own id, 24 battle id, 32 a u32.
bool SendBattleValue(uint16_t ushType, uint32_t dwValue) {
  return SendPlainRequest<36>(ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnWordId(r, own).U64(24, own.m_qwBattleId).U32(32, dwValue);
  });
}

// 12 own id, 20 own word, 24 an actor id, 32 a u16.
bool SendActorDetail(uint16_t ushType, uint64_t qwId, uint16_t ushValue) {
  return SendPlainRequest<36>(ushType, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnIdWord(r, own).U64(24, qwId).U16(32, ushValue);
  });
}

constexpr size_t kFriendNameMax = 32;

bool SendFriendOp(uint32_t dwOperation, uint32_t dwValue28, uint32_t dwValue32, uint64_t qwOther,
                  const std::u16string* pName) {
  // All friend operations share this record. The name field starts at 44 and takes 32 units of two
  // bytes, 44 + 64 = 108. Without a name the own player's goes out.
  return SendPlainRequest<108>(283, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnWordId(r, own).U32(24, dwOperation).U32(28, dwValue28).U32(32, dwValue32).U64(36, qwOther);
    r.Text16(44, pName != nullptr ? *pName : own.m_Name, kFriendNameMax);
  });
}

bool IsOutstanding(const qvk::t_NNetMessangerHandle* pHandle) {
  return pHandle->GetPtr() != nullptr;
}

}  // namespace

bool NetSendActorInfoReq(uint64_t qwId) {
  return SendPlainRequest<32>(61, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    // The floor id comes last here, after both actor ids, so neither own-player helper fits.
    r.U64(12, own.m_qwId).U64(20, qwId).U32(28, own.m_dwFloorId);
  });
}

bool NetSendMoveReq(const t_NetMoveActor& actor, uint32_t dwKind, bool bConfined, const float (&afCut)[2],
                    const float (&afStart)[2], uint8_t byDirection, qvk::t_NNetMessangerHandle* pHandle,
                    uint32_t dwSequence) {
  t_NetSender sender;
  // One move at a time per handle: while the last one waits for its answer a new one is refused,
  // not queued. The null test has to come before the handle is looked into.
  if (!sender.Ready() || pHandle == nullptr || IsOutstanding(pHandle)) return false;
  uint8_t buffer[68];
  CNetRequest request(buffer, 66, sizeof buffer);
  request.U32(12, dwSequence).U32(16, timeGetTime()).FileTime(20, NetSystemFileTime());
  request.U64(28, actor.m_qwId).U32(36, actor.m_dwFloorId).U32(40, dwKind);
  // The start goes ahead of the cut in the message, the reverse of the parameter order.
  request.F32(44, afStart[0]).F32(48, afStart[1]).F32(52, afCut[0]).F32(56, afCut[1]);
  // The cast keeps the 16 bits of a negative lattice coordinate: -1 goes out as 0xFFFF.
  request.U16(60, static_cast<uint16_t>(actor.m_shGoalX)).U16(62, static_cast<uint16_t>(actor.m_shGoalY));
  request.U8(64, byDirection).U8(65, actor.m_bySpeedMode).U8(66, bConfined ? 1 : 0);
  return sender.SendWaiting(request, pHandle);
}

bool NetSendActorDir(uint64_t qwId, uint32_t dwDirection) {
  return SendActorValue<28>(71, qwId, dwDirection);
}

bool NetSendMotionReq(uint64_t qwId, uint32_t dwMotion, uint8_t byFlag) {
  return SendActorValue<32>(73, qwId, dwMotion, byFlag);
}

bool NetSendBalloonReq(uint64_t qwId, uint32_t dwBalloon) {
  return SendActorValue<28>(75, qwId, dwBalloon);
}

bool NetSendTarget(uint8_t byFlag, uint64_t qwTargetId, const std::u16string& name) {
  constexpr size_t kMaxSize = 112;
  // A name costs its units plus one more, and nothing when empty: 3 units give 48 + 2 * 4 = 56
  // bytes. The limit of 112 allows 31 units; a longer name is refused, not cut.
  const size_t uSize = name.empty() ? 48 : 48 + 2 * (name.size() + 1);
  t_NetSender sender;
  if (uSize > kMaxSize || !sender.Ready()) return false;
  uint8_t buffer[kMaxSize];
  CNetRequest request(buffer, 78, static_cast<uint16_t>(uSize));
  // Requests of variable length repeat their size as a 32-bit value at offset 12, which moves the
  // own player's fields back by four bytes.
  request.U32(12, static_cast<uint32_t>(uSize))
      .U64(16, sender.m_Own.m_qwId)
      .U32(24, sender.m_Own.m_dwFloorId);
  request.U64(28, sender.m_Own.m_qwBattleId).U64(36, qwTargetId).U8(44, byFlag).Text16(48, name, name.size());
  sender.SendPlain(request);
  return true;
}

bool NetSendActorEquipReq(uint64_t qwId, uint8_t byFlag) {
  return SendPlainRequest<36>(109, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnWordId(r, own).U64(24, qwId).U8(32, byFlag);
  });
}

bool NetSendBattleInput(uint32_t dwValue) {
  return SendPlainRequest<56>(168, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    // The battle id sits between the floor id and the own id, so the own-player helpers do not fit
    // this layout.
    r.U32(12, own.m_dwFloorId).U64(16, own.m_qwBattleId).U64(24, own.m_qwId).U32(32, dwValue);
    r.U64(36, own.m_qwTargetId).U32(44, timeGetTime()).FileTime(48, NetSystemFileTime());
  });
}

void NetSendPlayState() {
  t_NetSender sender;
  if (!sender.Ready()) return;
  uint32_t dwValue = 0;
  // With no pending state the function ends here, before the cancel below, so an earlier request
  // keeps waiting for its answer.
  if (!sender.m_pHooks->TakePendingPlayState(dwValue)) return;
  qvk::t_NNetMessangerHandle* pHandle = sender.m_pHooks->GetRequestLink(ENetOwnRequest::PlayState);
  if (pHandle == nullptr) return;
  // The old request is let go before its handle is used again, so a newer state replaces one still
  // waiting instead of being refused as a move is.
  sender.Cancel(pHandle);
  uint8_t buffer[28];
  CNetRequest request(buffer, 171, sizeof buffer);
  OwnWordId(request, sender.m_Own).U32(24, dwValue);
  sender.SendWaiting(request, pHandle);
}

void NetSendBattleCommand() {
  t_NetSender sender;
  if (!sender.Ready()) return;
  qvk::t_NNetMessangerHandle* pHandle = sender.m_pHooks->GetRequestLink(ENetOwnRequest::BattleCommand);
  if (pHandle == nullptr) return;
  // A repeated command replaces the waiting one too. The message names just the own player and the
  // battle, with no value from the caller.
  sender.Cancel(pHandle);
  uint8_t buffer[32];
  CNetRequest request(buffer, 159, sizeof buffer);
  OwnIdWord(request, sender.m_Own).U64(24, sender.m_Own.m_qwBattleId);
  sender.SendWaiting(request, pHandle);
}

bool NetSendBattleItemReq(uint32_t dwValue) {
  return SendBattleValue(174, dwValue);
}

bool NetSendBattleAuto(uint32_t dwValue) {
  return SendBattleValue(176, dwValue);
}

bool NetSendActorCheckReq(uint64_t qwCheckedId, const uint32_t (&adwCell)[2],
                          qvk::t_NNetMessangerHandle* pHandle, uint32_t dwWord, uint8_t byF1, uint8_t byF2) {
  constexpr uint32_t kStatusBlocksCheck = 1u << 5;
  t_NetSender sender;
  // Besides a free handle, the check needs bit 5 (0x20) of the own status flags clear: flags of
  // 0x21 refuse it, 0x01 lets it through.
  if (!sender.Ready() || pHandle == nullptr || IsOutstanding(pHandle) ||
      (sender.m_Own.m_dwStatusFlags & kStatusBlocksCheck) != 0)
    return false;
  uint8_t buffer[48];
  CNetRequest request(buffer, 198, sizeof buffer);
  OwnIdWord(request, sender.m_Own).U64(24, qwCheckedId).U32(32, adwCell[0]).U32(36, adwCell[1]);
  request.U32(40, dwWord).U8(44, byF1).U8(45, byF2);
  sender.SendWaiting(request, pHandle);
  return true;
}

bool NetSendPlayerAction(uint64_t qwTargetId, uint32_t dwKind, uint32_t dwValue, uint32_t dwExtra) {
  return SendPlainRequest<44>(200, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    // The parameters are not in message order: dwValue leads at 12, while dwKind and dwExtra close
    // the record at 36 and 40.
    r.U32(12, dwValue).U64(16, own.m_qwId).U32(24, own.m_dwFloorId).U64(28, qwTargetId);
    r.U32(36, dwKind).U32(40, dwExtra);
  });
}

bool NetSendReturnHome() {
  t_NetSender sender;
  if (!sender.Ready()) return false;
  qvk::t_NNetMessangerHandle* pHandle = sender.m_pHooks->GetRequestLink(ENetOwnRequest::ReturnHome);
  uint32_t dwPoint = 0;
  // The return point is asked for last, once the handle is known to be free; when the hook has
  // none, nothing is sent.
  if (pHandle == nullptr || IsOutstanding(pHandle) || !sender.m_pHooks->GetReturnPoint(dwPoint)) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, 205, sizeof buffer);
  request.U32(12, dwPoint).U64(16, sender.m_Own.m_qwId).U32(24, sender.m_Own.m_dwFloorId);
  sender.SendWaiting(request, pHandle);
  return true;
}

bool NetSendEventEnd(const char* pszEventName, const uint32_t* pdwValues) {
  constexpr size_t kNameBytes = 64;
  t_NetSender sender;
  if (!sender.Ready() || !sender.m_pHooks->HasOwnCharaData()) return false;
  uint8_t buffer[112];
  CNetRequest request(buffer, 208, sizeof buffer);
  OwnIdWord(request, sender.m_Own);
  const char* pszName = pszEventName != nullptr ? pszEventName : "";
  // The name field runs from 24 to 87. At most 63 bytes are copied, so a name of 70 bytes is cut
  // and cannot reach the values at 88.
  request.Bytes(24, pszName, strnlen(pszName, kNameBytes - 1));
  // A non-null pointer must lead to five values, which go to 88, 92, 96, 100 and 104; null skips
  // the loop.
  for (size_t i = 0; pdwValues != nullptr && i < 5; ++i) request.U32(88 + 4 * i, pdwValues[i]);
  sender.SendPlain(request);
  return true;
}

bool NetSendSelectAnswer(uint32_t dwA, uint32_t dwB, uint32_t dwC) {
  return SendPlainRequest<36>(213, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnIdWord(r, own).U32(24, dwA).U32(28, dwB).U32(32, dwC);
  });
}

// The recipe takes offset 20, where the own floor id follows the own id in other requests; no
// floor id is sent.
bool NetSendCookReq(uint32_t dwRecipeId) {
  return SendPlainRequest<24>(
      272, [&](CNetRequest& r, const t_NetOwnPlayer& own) { r.U64(12, own.m_qwId).U32(20, dwRecipeId); });
}

bool NetSendFollowReq(uint64_t qwTargetId, bool bOn) {
  return SendPlainRequest<36>(235, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnWordId(r, own).U64(24, qwTargetId).U8(32, bOn ? 1 : 0);
  });
}

bool NetSendActorDetailReq(uint64_t qwId, uint16_t ushValue) {
  return SendActorDetail(246, qwId, ushValue);
}

bool NetSendReliefReq() {
  return SendPlainRequest<32>(
      264, [&](CNetRequest& r, const t_NetOwnPlayer& own) { OwnIdWord(r, own).U64(24, own.m_qwBattleId); });
}

bool NetSendSupportBattle(uint64_t qwValue) {
  return SendIdWordU64(265, qwValue);
}

bool NetSendFriendAdd(uint32_t dwValue, const std::u16string& name, uint64_t qwId) {
  return SendFriendOp(1, dwValue, 0, qwId, &name);
}

bool NetSendFriendOp2(uint32_t dwValue, const std::u16string& name, uint64_t qwId) {
  return SendFriendOp(2, dwValue, 0, qwId, &name);
}

bool NetSendFriendOp3(uint64_t qwTargetId) {
  t_NetSender sender;
  std::u16string name;
  // The caller gives just an id, so the name is looked up through the hooks; id 0 or a failed
  // lookup sends nothing. SendFriendOp then makes a sender of its own.
  if (qwTargetId == 0 || !sender.Ready() || !sender.m_pHooks->GetActorName(qwTargetId, name)) return false;
  return SendFriendOp(3, 0, 0, qwTargetId, &name);
}

// The answer goes to offset 32, which the other friend operations fill with 0, and the null name
// makes the own one go out.
bool NetSendFriendOp5(uint64_t qwRequester, uint32_t dwAnswer) {
  return SendFriendOp(5, 0, dwAnswer, qwRequester, nullptr);
}

bool NetSendFriendMemo(const std::vector<t_NetFriendMemo>& list) {
  constexpr size_t kHead = 40;
  constexpr size_t kEntry = 72;
  // Keeps the message within a 16-bit size: (65535 - 40) / 72 gives 909 entries, and 40 + 909 * 72
  // is 65488 bytes.
  constexpr size_t kMaxEntries = (0xFFFF - kHead) / kEntry;
  t_NetSender sender;
  if (list.empty() || !sender.Ready() || sender.m_pContext->GetRequestBuffer() == nullptr) return false;
  size_t uCount = 0;
  // Adds 1 for an entry with its memo set until the cap is reached. A list with none set still
  // gives a message, 40 bytes long with a count of 0.
  for (const t_NetFriendMemo& entry : list) uCount += entry.m_bMemoSet && uCount < kMaxEntries;
  // One reading of the time serves both the message and SetLastMemoTime, so the two agree.
  const FILETIME now = NetSystemFileTime();
  const auto ushSize = static_cast<uint16_t>(kHead + kEntry * uCount);
  CNetRequest request(sender.m_pContext->GetRequestBuffer(), 285, ushSize, true);
  request.U32(12, ushSize).U32(16, sender.m_Own.m_dwFloorId).U64(20, sender.m_Own.m_qwId).FileTime(28, now);
  request.U32(36, static_cast<uint32_t>(uCount));
  size_t uAt = kHead;
  for (const t_NetFriendMemo& entry : list) {
    // This pass must pick the same entries as the count did: unset ones are skipped, and so are
    // those past the cap, once uAt has reached the size. Two set entries make 184 bytes, written
    // at 40 and 112.
    if (!entry.m_bMemoSet || uAt >= ushSize) continue;
    request.U32(uAt, entry.m_dwFirst)
        .U32(uAt + 4, entry.m_dwSecond)
        .Text16(uAt + 8, entry.m_Name, kFriendNameMax);
    uAt += kEntry;
  }
  sender.SendPlain(request);
  sender.m_pHooks->SetLastMemoTime(now);
  return true;
}

bool NetSendShowFlag(uint32_t dwKind, uint32_t dwOn) {
  return SendPlainRequest<32>(287, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnWordId(r, own).U32(24, dwKind).U32(28, dwOn);
  });
}

bool NetSendBattleOption(uint8_t byA, uint32_t dwB, uint32_t dwC, uint8_t byD, uint16_t ushE) {
  return SendPlainRequest<44>(293, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    // The byte and 16-bit values are packed into 32 to 35 ahead of the two words, so byD and ushE
    // go out before dwB.
    OwnWordId(r, own)
        .U64(24, own.m_qwBattleId)
        .U8(32, byA)
        .U8(33, byD)
        .U16(34, ushE)
        .U32(36, dwB)
        .U32(40, dwC);
  });
}

bool NetSendLogoutReq(uint32_t dwKind) {
  return SendIdWordValue(305, dwKind);
}

// Both triggers share type 311 and a 40-byte record. The word at 24 tells them apart: 1 here, with
// dwB at 28 and dwC at 32.
bool NetSendHelpTrigger1(uint32_t dwA, uint32_t dwB, uint32_t dwC) {
  return SendPlainRequest<40>(311, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    r.U64(12, own.m_qwId).U32(20, dwA).U32(24, 1).U32(28, dwB).U32(32, dwC);
  });
}

bool NetSendHelpTrigger2(uint32_t dwA, uint32_t dwB) {
  return SendPlainRequest<40>(311, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    // Form 2 sends 0xFFFFFFFF at 28, where form 1 has its dwB, and puts its own dwB at 36.
    r.U64(12, own.m_qwId).U32(20, dwA).U32(24, 2).U32(28, 0xFFFFFFFFu).U32(36, dwB);
  });
}

bool NetSendOptionSet(bool bOn) {
  return SendPlainRequest<28>(
      317, [&](CNetRequest& r, const t_NetOwnPlayer& own) { OwnWordId(r, own).U8(24, bOn ? 1 : 0); });
}

bool NetSendMovieEndReq(uint32_t dwMovieId, qvk::t_NNetMessangerHandle* pHandle) {
  t_NetSender sender;
  if (!sender.Ready() || pHandle == nullptr) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, 342, sizeof buffer);
  OwnWordId(request, sender.m_Own).U32(24, dwMovieId);
  // The answer is the result of SendWaiting itself, as for a move.
  return sender.SendWaiting(request, pHandle);
}

bool NetSendActorNameReq(const t_NetActorRef& actor) {
  t_NetSender sender;
  // Started is enough here, since the fields all come from the given actor and none from the own
  // player.
  if (!sender.Started()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, 356, sizeof buffer);
  request.U32(12, actor.m_dwWord).U32(16, actor.m_dwFloorId).U64(20, actor.m_qwId);
  sender.SendPlain(request);
  return true;
}

bool NetSendPlayerModeReq(uint32_t dwMode, uint32_t dwValue) {
  return SendPlainRequest<32>(251, [&](CNetRequest& r, const t_NetOwnPlayer& own) {
    OwnIdWord(r, own).U32(24, dwMode).U32(28, dwValue);
  });
}

bool NetSendChatMode(uint32_t dwValue) {
  return SendWordIdValue(420, dwValue);
}

bool NetSendSkitEnd() {
  t_NetSender sender;
  uint32_t adwWords[3] = {};
  // The hooks are asked only after Ready; when they have no words to give, nothing is sent.
  if (!sender.Ready() || !sender.m_pHooks->GetSkitWords(adwWords)) return false;
  uint8_t buffer[36];
  CNetRequest request(buffer, 424, sizeof buffer);
  OwnWordId(request, sender.m_Own).U32(24, adwWords[0]).U32(28, adwWords[1]).U32(32, adwWords[2]);
  sender.SendPlain(request);
  return true;
}

bool NetSendCharaTitleReq(uint64_t qwId, uint16_t ushValue) {
  return SendActorDetail(432, qwId, ushValue);
}

bool NetSendHelpPageReq(const std::vector<std::pair<std::string, std::string>>& pairs) {
  t_NetSender sender;
  // The size depends on the pairs, so the request is built in the context's buffer rather than on
  // the stack. NetSendFriendMemo builds in the same buffer, and each overwrites what the other
  // left there.
  if (!sender.Ready() || sender.m_pContext->GetRequestBuffer() == nullptr) return false;
  std::vector<uint8_t> body;
  PackStringPairs(body, pairs);
  // Tested before the cast, which would otherwise wrap the size: the packed pairs may take at most
  // 65535 - 24 = 65511 bytes.
  if (24 + body.size() > 0xFFFF) return false;
  const auto ushSize = static_cast<uint16_t>(24 + body.size());
  CNetRequest request(sender.m_pContext->GetRequestBuffer(), 105, ushSize);
  request.U32(12, ushSize).U64(16, sender.m_Own.m_qwId).Bytes(24, body.data(), body.size());
  sender.SendPlain(request);
  return true;
}

bool NetSendHelpWait() {
  // "textarea" holds one full-width minus sign in code page 932.
  if (!NetSendHelpPageReq({{"mode", "wait_counter"}, {"textarea", "\x81\x7C"}})) return false;
  // A request that went out implies a started context, so the pointer is used without a null test.
  // The flag is set only after that success.
  CNetContextCl* pContext = GetNetContext();
  if (pContext->m_pGameNet != nullptr) pContext->m_pGameNet->m_byHelpRequested = 1;
  return true;
}

bool AnswerPendingSelect() {
  CNetContextCl* pContext = GetNetContext();
  CNetPlayHooks* pHooks = pContext != nullptr ? pContext->m_pPlayHooks : nullptr;
  int32_t nId = 0;
  int32_t nValue = -1;
  // An id of 0 stands for no open selection. A value still at -1 goes out as 0xFFFFFFFF through
  // the cast below.
  if (pHooks == nullptr || !pHooks->GetPendingChoice(nId, nValue) || nId == 0) return false;
  NetSendSelectAnswer(static_cast<uint32_t>(nId), static_cast<uint32_t>(nValue), 0);
  // Back to id 0, so that a second call finds nothing left to answer.
  pHooks->SetPendingChoice(0, -1);
  CGameContextCl* pGame = GetGameContext();
  if (pGame != nullptr && pGame->m_pSpeechBalloons != nullptr) pGame->m_pSpeechBalloons->ClosePageBalloons();
  return true;
}

void OnMessangerTimeOutClToGs(SHORT, qvk::t_NNetUserBase*, int, WORD, const void* pMsg, void*) {
  constexpr uint16_t kPlayState = 171;
  constexpr uint16_t kCarryRequest = 228;
  constexpr int kPlayStateTimeoutError = 25;
  const uint16_t ushType = qvk::t_NNetMessangerData::GetType(pMsg);
  // Logged before the hooks are looked for, so a time-out leaves a trace even when there are none.
  if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
    pLog->PrintfW(u"メッセンジャータイムアウト：パケットタイプ(%d)", ushType);
  CNetContextCl* pContext = GetNetContext();
  CNetPlayHooks* pHooks = pContext != nullptr ? pContext->m_pPlayHooks : nullptr;
  if (pHooks == nullptr) return;
  // Type 171 is the request of NetSendPlayState; losing its answer sets game error 25. Types other
  // than this and 228 end with the log line.
  if (ushType == kPlayState) pHooks->SetGameError(kPlayStateTimeoutError);
  if (ushType == kCarryRequest) pHooks->OnCarryTimeout();
}

void SendActorRefreshReq(uint64_t qwId, bool bForce) {
  constexpr uint32_t kSilentMs = 180000;
  constexpr uint32_t kAskAgainMs = 60000;
  constexpr size_t kMaxIds = 8;
  t_NetSender sender;
  if (!sender.Ready()) return;
  const uint32_t dwNow = timeGetTime();
  std::vector<t_RefreshCandidate> around;
  sender.m_pHooks->CollectActorsAround(around);
  std::vector<t_RefreshCandidate> candidates;
  // The unsigned difference stays right when timeGetTime wraps: last heard at 0xFFFFFF00 and now
  // at 0x100 gives 0x200, or 512 ms. The own actor is left out, and a silence of exactly 180000 ms
  // does not count yet.
  for (const t_RefreshCandidate& actor : around)
    if (actor.m_qwId != sender.m_Own.m_qwId && dwNow - actor.m_dwLastRecv > kSilentMs)
      candidates.push_back(actor);
  // A forced request goes out even when no actor is silent; it skips the choice below and carries
  // a count of 0.
  if (!bForce && candidates.empty()) return;
  std::vector<uint64_t> ids;
  if (!bForce) {
    // Silent longest first; equal silences: asked longest ago first.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
      // Ages are compared, not raw times, so the order also holds across a timer wrap: 200000 ms
      // of silence sorts before 190000. dwNow was read once, which keeps the ages fixed during the
      // sort.
      if (dwNow - a.m_dwLastRecv != dwNow - b.m_dwLastRecv)
        return dwNow - a.m_dwLastRecv > dwNow - b.m_dwLastRecv;
      return dwNow - a.m_dwLastAsked > dwNow - b.m_dwLastAsked;
    });
    for (const t_RefreshCandidate& actor : candidates) {
      if (ids.size() == kMaxIds) break;
      // An actor asked within the last 60000 ms is passed over without using up one of the eight
      // places, so a later one can take it.
      if (dwNow - actor.m_dwLastAsked <= kAskAgainMs) continue;
      // Noted as the id is picked, which starts its 60000 ms pause before the message is sent.
      sender.m_pHooks->SetRefreshAsked(actor.m_qwId, dwNow);
      ids.push_back(actor.m_qwId);
    }
    // Silent actors that were all asked lately leave nothing to send.
    if (ids.empty()) return;
  }
  // Eight bytes per id follow a head of 52: no ids give 52 bytes, three give 76, and eight give
  // 116, which fills the buffer exactly.
  const auto ushSize = static_cast<uint16_t>(52 + 8 * ids.size());
  uint8_t buffer[52 + 8 * kMaxIds];
  // The last argument turns true from two ids on: one id makes 60 bytes, two make 68.
  CNetRequest request(buffer, 62, ushSize, ushSize > 64);
  request.U32(12, ushSize).U64(16, sender.m_Own.m_qwId).U64(24, qwId).U32(32, sender.m_Own.m_dwFloorId);
  request.U32(36, dwNow).FileTime(40, NetSystemFileTime()).U32(48, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) request.U64(52 + 8 * i, ids[i]);
  sender.SendPlain(request);
}
