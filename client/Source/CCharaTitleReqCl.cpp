/*
 * Sends the player's title requests and applies the server's answers, with the state of a title
 * gift kept for both roles. For the giver, SendUserTitle opens the request link, OnNameEditAnswer
 * closes it and marks the gift pending, and OnGiftResult ends it. For the receiver, OnGiftAsk
 * stores the question's key and time, and SendGiftAnswer returns that key. CheckGiftTimeout has to
 * be called repeatedly for an unanswered question to expire. While either role is busy, CanRequest
 * refuses new title requests.
 */
#include "CCharaTitleReqCl.h"

#include "CActorCl.h"
#include "CCharaTitleStateCl.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "NetRequestLink.h"
#include "ServerAsk.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>

#include <algorithm>

namespace {

constexpr int kChatType = 14;
constexpr uint16_t kTypeNameEdit = 433;
constexpr uint16_t kTypeGiftAnswer = 436;
constexpr uint16_t kTypeSelect = 438;
constexpr uint16_t kTypeClear = 440;
constexpr int16_t kNameTaken = -66;
// The title starts at byte 32 and takes up to 32 units of two bytes, so it ends at byte 96.
constexpr size_t kNameEditAnswerSize = 96;
constexpr size_t kGiftAskSize = 122;
constexpr size_t kGiftResultSize = 24;
constexpr size_t kShowAnswerSize = 28;

}  // namespace

void CopyWText13(char16_t (&dst)[13], const char16_t* pszText) { CopyWTextField(dst, pszText); }

bool CCharaTitleReqCl::CanRequest() const {
  // Ready comes first in the chain because the own actor's battle id is read from the sender
  // straight after it.
  t_NetSender sender;
  return sender.Ready() && sender.m_Own.m_qwBattleId == 0 && !IsRequestActive() && !m_bGiftPending &&
         !IsAskOpen();
}

bool CCharaTitleReqCl::SendTitleSelect(uint32_t dwTitleId) {
  if (dwTitleId == 0 || !CanRequest()) return false;
  t_NetSender sender;
  // CanRequest tested a sender of its own, so this one needs its own Ready call before m_Own is
  // read.
  sender.Ready();
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeSelect, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId).U32(24, dwTitleId);
  sender.SendPlain(request);
  return true;
}

bool CCharaTitleReqCl::SendTitleClear() {
  if (!CanRequest()) return false;
  t_NetSender sender;
  sender.Ready();
  uint8_t buffer[24];
  CNetRequest request(buffer, kTypeClear, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId);
  sender.SendPlain(request);
  return true;
}

bool CCharaTitleReqCl::SendUserTitle(uint64_t qwTargetId, const char16_t* pszTitle) {
  if (!CanRequest()) return false;
  t_NetSender sender;
  sender.Ready();
  m_qwTargetId = qwTargetId;
  char16_t szTitle[13];
  CopyWText13(szTitle, pszTitle);
  uint8_t buffer[60];
  CNetRequest request(buffer, kTypeNameEdit, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId).U64(24, qwTargetId);
  request.Text16(32, szTitle, 12);
  // Tied to m_RequestLink, which makes IsRequestActive true until the answer arrives or Cancel
  // runs. The select and clear requests go out plain and leave no link behind.
  sender.SendWaiting(request, &m_RequestLink);
  return true;
}

bool CCharaTitleReqCl::SendGiftAnswer(uint16_t ushAnswer) {
  t_NetSender sender;
  if (!sender.Ready() || !IsAskOpen()) return false;
  uint8_t buffer[32];
  CNetRequest request(buffer, kTypeGiftAnswer, sizeof buffer);
  request.U16(10, ushAnswer);
  // The five key words return unchanged in bytes 12 to 31, which fills the 32-byte message.
  for (int i = 0; i < 5; ++i) request.U32(12 + 4 * i, m_adwAskKey[i]);
  sender.SendPlain(request);
  // Closes the question, so a second answer to it fails the IsAskOpen test.
  m_dwAskTime = 0;
  return true;
}

void CCharaTitleReqCl::CheckGiftTimeout() {
  if (!IsServerAskExpired(m_dwAskTime)) return;
  SendGiftAnswer(kAnswerNone);
  // SendGiftAnswer resets the time only when it could send. Resetting it here as well keeps an
  // expired question from staying open while the sender is not ready.
  m_dwAskTime = 0;
  t_NetSender sender;
  if (sender.Ready()) sender.m_pHooks->ShowTitleGiftBox(0, u"", u"");
}

void CCharaTitleReqCl::OnNameEditAnswer(const uint8_t* pMsg, size_t uSize) {
  if (!IsRequestActive() || uSize < kNameEditAnswerSize) return;
  m_bGiftPending = false;
  m_OfferedTitle.clear();
  const int16_t nResult = MessageResult(pMsg);
  if (nResult == 0) {
    m_OfferedTitle = ReadWireText(pMsg + 32, 32);
    PutSysMsg(kChatType, 4, 8004, m_OfferedTitle.c_str());
    // The link is released below, but this flag keeps CanRequest false until the outcome arrives
    // or Cancel runs.
    m_bGiftPending = true;
  } else {
    PutSysMsg(kChatType, 33, nResult == kNameTaken ? 7501 : 8005);
    m_qwTargetId = 0;
  }
  CancelNetRequest(&m_RequestLink);
}

void CCharaTitleReqCl::OnGiftAsk(const uint8_t* pMsg, size_t uSize) {
  t_NetSender sender;
  if (uSize < kGiftAskSize || !sender.Ready()) return;
  // A new question overwrites the key, names and time of an earlier one, so a later answer carries
  // the newest key.
  for (int i = 0; i < 5; ++i) m_adwAskKey[i] = qvk::NGetLE32(pMsg + 12 + 4 * i);
  m_GiverName = ReadWireText(pMsg + 32, 32);
  m_AskedTitle = ReadWireText(pMsg + 96, 12);
  m_dwAskTime = ServerAskStamp();
  sender.m_pHooks->ShowTitleGiftBox(1, m_GiverName, m_AskedTitle);
}

void CCharaTitleReqCl::OnGiftResult(const uint8_t* pMsg, size_t uSize) {
  t_NetSender sender;
  if (uSize < kGiftResultSize || !sender.Ready()) return;
  const bool bGiver = qvk::NGetLE64(pMsg + 16) == sender.m_Own.m_qwId;
  // Runs before the outcome is looked at, so outcome 1 also clears the state of both roles
  // although it prints no line.
  Cancel();
  const int16_t nOutcome = MessageResult(pMsg);
  if (nOutcome == 1) return;
  if (!bGiver) sender.m_pHooks->ShowTitleGiftBox(0, u"", u"");
  // The two roles differ only when the outcome is neither 0 nor 3: outcome 2 gives the giver 8009
  // and the receiver 8010. Outcome 3 gives 8007 and outcome 0 gives 8008 to both.
  uint32_t nMessage = bGiver ? 8009 : 8010;
  if (nOutcome == 3) nMessage = 8007;
  if (nOutcome == 0) nMessage = 8008;
  PutSysMsg(kChatType, 4, nMessage);
}

void CCharaTitleReqCl::OnSelectAnswer(const uint8_t* pMsg, size_t uSize) {
  OnShowAnswer(pMsg, uSize, 8000, 8001);
}

void CCharaTitleReqCl::OnClearAnswer(const uint8_t* pMsg, size_t uSize) { OnShowAnswer(pMsg, uSize, 8002, 8003); }

void CCharaTitleReqCl::OnShowAnswer(const uint8_t* pMsg, size_t uSize, uint32_t nDone, uint32_t nRefused) {
  CNetContextCl* pNet = GetNetContext();
  if (uSize < kShowAnswerSize || pNet == nullptr || pNet->m_pGameNet == nullptr) return;
  // The actor is looked up by the id and floor in the message; the own player is not assumed.
  CActorCl* pActor =
      pNet->m_pGameNet->FindActorOrRequest(qvk::NGetLE64(pMsg + 16), qvk::NGetLE32(pMsg + 12), true);
  if (pActor == nullptr) return;
  // Tested before the titles are touched, so a refusal prints its line and leaves the shown title
  // as it was.
  if (MessageResult(pMsg) != 0) {
    PutSysMsg(kChatType, 33, nRefused);
    return;
  }
  if (pActor->m_pTitles == nullptr) return;
  pActor->m_pTitles->Select(qvk::NGetLE32(pMsg + 24));
  GsToOwner(ENetOwnerMsg::StatusName, pMsg, uSize);
  PutSysMsg(kChatType, 4, nDone);
}

// Returns both roles to idle: the giver's link, target and offered title, and the receiver's key,
// names and time. It tells the server nothing about an open question.
void CCharaTitleReqCl::Cancel() {
  CancelNetRequest(&m_RequestLink);
  m_qwTargetId = 0;
  m_bGiftPending = false;
  m_OfferedTitle.clear();
  m_GiverName.clear();
  m_AskedTitle.clear();
  std::fill(std::begin(m_adwAskKey), std::end(m_adwAskKey), 0u);
  m_dwAskTime = 0;
}
