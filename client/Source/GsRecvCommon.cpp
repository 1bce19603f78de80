/*
 * Shared helpers for handling game-server messages: finding game objects, answering, checking and
 * logging. The lookups follow pointers from the game or net context and give null as soon as one
 * is missing, so callers must test what they get. Questions, replies and stored answers are tied
 * together by the 32-bit number at byte 5 of a message. The two checks log a message that fails
 * and return false, leaving it to the caller to stop.
 */
#include "GsRecvCommon.h"

#include "ActorCreate.h"
#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CChunkRun.h"
#include "CFloorManagerCl.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "OwnFieldView.h"

#include <NF1_CNetClToGs1.h>
#include <Net_CNetMessanger.h>
#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_ExLogFile.h>

#include <algorithm>
#include <cstdarg>
#include <set>
#include <string>
#include <utility>

namespace {

// Null when the net context or its game-server link is missing; storing an answer then fails and
// dropping a waiting message does nothing.
qvk::CNNetMessanger* Messanger() {
  CNetContextCl* pNet = GetNetContext();
  qvk::CNNetClToGs1* pLink = pNet != nullptr ? pNet->GetNetClToGs() : nullptr;
  return pLink != nullptr ? pLink->GetNetMsg() : nullptr;
}

}  // namespace

CGameContextCl* GsGame() {
  return GetGameContext();
}

CMyCharaDataCl* GsOwnCharaData() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pMyCharaData : nullptr;
}

CActorManagerCl* GsActorManager() {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr ? pGame->m_pActorManager : nullptr;
}

CActorCl* GsOwnActor() {
  CActorManagerCl* pManager = GsActorManager();
  return pManager != nullptr ? pManager->GetOwnActor() : nullptr;
}

CActorCl* GsFindActor(uint64_t qwId) {
  CActorManagerCl* pManager = GsActorManager();
  return pManager != nullptr ? pManager->Find(qwId) : nullptr;
}

CActorCl* GsLookup(uint64_t qwId, uint32_t dwFloorId, bool bRequest) {
  return FindActorOrRequestCl(qwId, dwFloorId, bRequest);
}

CFloorCl* GsFindFloor(uint32_t dwFloorId) {
  CGameContextCl* pGame = GsGame();
  return pGame != nullptr && pGame->m_pFloorManager != nullptr ? pGame->m_pFloorManager->FindFloor(dwFloorId)
                                                               : nullptr;
}

CNetPlayHooks* GsHooks() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr ? pNet->m_pPlayHooks : nullptr;
}

bool GsStoreAnswer(const uint8_t* pMsg, size_t uSize, size_t uKeep) {
  qvk::CNNetMessanger* pMessanger = Messanger();
  // The number is read at 5, so the message must hold at least 9 bytes. The length is cut to the
  // message: with uKeep 100 and a message of 60 bytes, 60 are handed over.
  return pMessanger != nullptr &&
         pMessanger->SetAnswer(qvk::NGetLE32(pMsg + 5), pMsg, static_cast<DWORD>(std::min(uKeep, uSize))) !=
             nullptr;
}

void GsDropWaiting(const uint8_t* pMsg) {
  if (qvk::CNNetMessanger* pMessanger = Messanger()) pMessanger->DropByNumber(qvk::NGetLE32(pMsg + 5));
}

void GsSendReply(const CNetRequest& reply) {
  t_NetSender sender;
  // Asks for Started, not for the Ready that SendGrowthInfoRequest demands; when it is false the
  // reply is dropped without notice.
  if (sender.Started()) sender.SendPlain(reply);
}

CNetRequest GsReplyTo(uint8_t* pBuffer, uint16_t ushType, uint16_t ushSize, const uint8_t* pQuestion) {
  CNetRequest reply(pBuffer, ushType, ushSize);
  // The reply carries the number of its question at the same offset.
  reply.U32(5, qvk::NGetLE32(pQuestion + 5));
  return reply;
}

void CenterViewOnActor(const CActorCl& actor) {
  CMyCharaDataCl* pOwnData = GsOwnCharaData();
  CFloorCl* pFloor = GsFindFloor(actor.m_dwFloorId);
  if (pOwnData == nullptr || pFloor == nullptr) return;
  t_OwnFieldView& view = pOwnData->m_FieldView;
  // An actor at (500, 300) with an offset of (10, -20) puts the centre at (510, 280). Centre and
  // zoom are stored in the own character's data first, because ApplyOwnFieldView is given that
  // data. The floor is the one the actor stands on.
  view.m_ViewCentre = {actor.m_fWorldX + view.m_CentreOffset.x, actor.m_fWorldY + view.m_CentreOffset.y};
  view.m_fZoom = 1.0f;
  ApplyOwnFieldView(*pFloor, *pOwnData);
}

void GsToOwner(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  if (CNetPlayHooks* pHooks = GsHooks()) pHooks->ToOwner(eMsg, pMsg, uSize);
}

void GsIgnoreOnce(uint16_t ushType, const char* pszWhat) {
  // Kept for the whole run of the program. The text is part of the entry, so one message type is
  // logged once for each different pszWhat.
  static std::set<std::pair<uint16_t, std::string>> logged;
  if (!logged.emplace(ushType, pszWhat).second) return;
  GsLog("game server: message %u for %s ignored\n", ushType, pszWhat);
}

bool GsCheckRun(const uint8_t* pMsg, size_t uSize, size_t uFirst, size_t (*pfnMinSize)(uint16_t)) {
  // The start is compared with the size first, so that the record check never begins beyond the
  // end of the message.
  if (uFirst <= uSize && CChunkRun::Check(pMsg, uSize, uFirst, "RecvPacketClToGs", __LINE__, pfnMinSize))
    return true;
  GsLog("game server: message %u of %zu bytes dropped (damaged records)\n",
        qvk::t_NNetMessangerData::GetType(pMsg), uSize);
  return false;
}

bool GsCheckCount(const uint8_t* pMsg, size_t uSize, size_t uFirst, int64_t nCount, size_t uWidth) {
  // With 100 bytes, a start at 40 and a width of 8, 60 / 8 = 7 entries fit, so a count of 8 fails.
  // A zero or negative count passes as having no entries. The min keeps the subtraction from
  // wrapping when the start lies past the end, and dividing avoids the overflow a product could
  // have. uWidth must not be 0.
  if (nCount <= 0 || static_cast<uint64_t>(nCount) <= (uSize - std::min(uFirst, uSize)) / uWidth) return true;
  GsLog("game server: message %u of %zu bytes dropped, %lld entries pass its end\n",
        qvk::t_NNetMessangerData::GetType(pMsg), uSize, static_cast<long long>(nCount));
  return false;
}

void GsLog(const char* pszFormat, ...) {
  qvk::CNLogFile* pLog = qvk::NGetGlobalLog();
  // Without a global log the line is dropped; leaving before va_start means no va_end is owed.
  if (pLog == nullptr) return;
  va_list args;
  va_start(args, pszFormat);
  pLog->VPrintf(pszFormat, args);
  va_end(args);
}
