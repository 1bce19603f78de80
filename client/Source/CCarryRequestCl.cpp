/*
 * Runs both sides of the carry exchange and applies the resulting link to the actors. The asking
 * side goes through SendRequest, OnRequestAnswer and OnResult; the asked side through OnAsk,
 * SendAnswer or CheckAskTimeout, and OnResult. OnLink works apart from that state and follows what
 * the server says about the pair. m_RequestLink, m_bCarry and m_dwAskTime together decide whether
 * a new request may start.
 */
#include "CCarryRequestCl.h"

#include "CCharaStateHooks.h"
#include "CGameNetClToGs.h"
#include "CNetContextCl.h"
#include "CNetPlayHooks.h"
#include "CNetRequest.h"
#include "NetRequestLink.h"
#include "ServerAsk.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>

namespace {

constexpr int kChatType = 14;
constexpr uint16_t kTypeRequest = 228;
constexpr uint16_t kTypeAnswer = 231;
constexpr uint16_t kTypeRelease = 234;
constexpr size_t kNameUnits = 32;
constexpr size_t kAnswerNameAt = 34;
// Names are 32 units of two bytes, so this comes to 34 + 64 = 98 bytes.
constexpr size_t kAnswerSize = kAnswerNameAt + kNameUnits * 2;
constexpr size_t kAskSize = 36 + kNameUnits * 2;
constexpr size_t kResultSize = 24;
constexpr size_t kLinkSize = 106 + kNameUnits * 2;
constexpr uint32_t kMotionDown = 7;
constexpr uint32_t kMotionStand = 1;

}  // namespace

bool CCarryRequestCl::CanRequest() const {
  t_NetSender sender;
  return sender.Ready() && sender.m_Own.m_qwCarryPartnerId == 0 && sender.m_Own.m_qwBattleId == 0 &&
         !IsRequestActive() && !m_bCarry && !IsAskOpen();
}

bool CCarryRequestCl::SendRequest(uint64_t qwTargetId) {
  if (!CanRequest()) return false;
  t_NetSender sender;
  // CanRequest made its own sender, so this one needs Ready before its m_Own is read.
  sender.Ready();
  m_qwTargetId = qwTargetId;
  uint8_t buffer[32];
  CNetRequest request(buffer, kTypeRequest, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId).U64(24, qwTargetId);
  sender.SendWaiting(request, &m_RequestLink);
  return true;
}

// A non-zero result reports failure with the name, a set byte 32 ends quietly, and otherwise the
// partner's name is kept for OnResult. m_bCarry then blocks further requests until the outcome
// arrives.
void CCarryRequestCl::OnRequestAnswer(const uint8_t* pMsg, size_t uSize) {
  if (!IsRequestActive() || uSize < kAnswerSize) return;
  m_bCarry = false;
  m_PartnerName.clear();
  const std::u16string name = ReadWireText(pMsg + kAnswerNameAt, kNameUnits);
  if (MessageResult(pMsg) != 0) {
    PutSysMsg(kChatType, 78, 1101, name.c_str());
    m_qwTargetId = 0;
  } else if (pMsg[32] != 0) {
    m_qwTargetId = 0;
  } else {
    PutSysMsg(kChatType, 76, 1102, name.c_str());
    m_bCarry = true;
    m_PartnerName = name;
  }
  CancelNetRequest(&m_RequestLink);
}

void CCarryRequestCl::OnTimeout() {
  CancelNetRequest(&m_RequestLink);
  m_qwTargetId = 0;
  PutSysMsg(kChatType, 78, 1101, u"");
}

void CCarryRequestCl::OnAsk(const uint8_t* pMsg, size_t uSize) {
  t_NetSender sender;
  if (uSize < kAskSize || !sender.Ready()) return;
  // Kept unread, as SendAnswer returns these five words at the same offsets, 12 to 31.
  for (int i = 0; i < 5; ++i) m_adwAskWords[i] = qvk::NGetLE32(pMsg + 12 + 4 * i);
  m_AskerName = ReadWireText(pMsg + 36, kNameUnits);
  m_dwAskTime = ServerAskStamp();
  sender.m_pHooks->ShowCarryRequestBox(true, m_AskerName);
}

bool CCarryRequestCl::SendAnswer(uint16_t ushAnswer) {
  t_NetSender sender;
  if (!sender.Ready() || !IsAskOpen()) return false;
  uint8_t buffer[36];
  CNetRequest request(buffer, kTypeAnswer, sizeof buffer);
  request.U16(10, ushAnswer);
  for (int i = 0; i < 5; ++i) request.U32(12 + 4 * i, m_adwAskWords[i]);
  sender.SendPlain(request);
  m_dwAskTime = 0;
  return true;
}

void CCarryRequestCl::CheckAskTimeout() {
  if (!IsServerAskExpired(m_dwAskTime)) return;
  SendAnswer(kAnswerNone);
  // Cleared again because SendAnswer returns early, leaving the question open, when the sender is
  // not ready.
  m_dwAskTime = 0;
  t_NetSender sender;
  if (sender.Ready()) sender.m_pHooks->ShowCarryRequestBox(false, u"");
}

void CCarryRequestCl::OnResult(const uint8_t* pMsg, size_t uSize) {
  t_NetSender sender;
  if (uSize < kResultSize || !sender.Ready()) return;
  const bool bOwnAsked = qvk::NGetLE64(pMsg + 16) == sender.m_Own.m_qwId;
  // Copied before Cancel, which empties both names.
  const std::u16string name = bOwnAsked ? m_PartnerName : m_AskerName;
  Cancel();
  const int16_t nKind = MessageResult(pMsg);
  // Kind 1 ends the exchange without a message.
  if (nKind == 1) return;
  if (!bOwnAsked) sender.m_pHooks->ShowCarryRequestBox(false, u"");
  switch (nKind) {
    case 3: PutSysMsg(kChatType, 75, 1104, name.c_str()); break;
    case 0: PutSysMsg(kChatType, 75, 1108, name.c_str()); break;
    default: PutSysMsg(kChatType, 75, bOwnAsked ? 1103 : 1100, name.c_str()); break;
  }
}

void CCarryRequestCl::OnLink(const uint8_t* pMsg, size_t uSize) {
  t_NetSender sender;
  if (pMsg == nullptr || uSize < kLinkSize || !sender.Ready()) return;
  const uint32_t dwFloorId = qvk::NGetLE32(pMsg + 12);
  const uint64_t qwCarrier = qvk::NGetLE64(pMsg + 16);
  const uint64_t qwCarried = qvk::NGetLE64(pMsg + 24);
  const uint64_t qwOwn = sender.m_Own.m_qwId;
  if (qwOwn != qwCarrier && qwOwn != qwCarried) return;
  m_bCarry = false;
  CNetPlayHooks& hooks = *sender.m_pHooks;
  CGameNetClToGs* pGameNet = sender.m_pContext->m_pGameNet;
  CActorCl* apActors[2] = {};
  if (pGameNet != nullptr) {
    apActors[0] = pGameNet->FindActorOrRequest(qwCarrier, dwFloorId, true);
    apActors[1] = pGameNet->FindActorOrRequest(qwCarried, dwFloorId, true);
  }
  const bool bRelease = pMsg[36] == 1;
  bool bChanged = false;
  for (CActorCl* pActor : apActors) {
    if (pActor == nullptr) continue;
    const bool bHadRole = hooks.HasCarryRole(pActor);
    // True when the actor's role really changes: it had one at a release, or had none at a link. A
    // repeated message thus prints nothing. The role must be read before SetCarryLink alters it.
    bChanged = bChanged || bHadRole == bRelease;
    if (!bRelease) {
      hooks.SetCarryLink(pActor, qvk::NGetLE32(pMsg + 32), qwCarrier, qwCarried);
      continue;
    }
    hooks.SetCarryLink(pActor, 0, 0, 0);
    if (CCharaStateHooks* pState = hooks.GetCharaStateHooks())
      pState->SetMotion(pActor, pState->IsDown(pActor) ? kMotionDown : kMotionStand, 0);
  }
  if (bRelease) {
    // Only the carried actor is set down, on the cell at bytes 38 and 40, and only when byte 37 is
    // 0.
    if (apActors[1] != nullptr && pMsg[37] == 0)
      hooks.PlaceOnCell(apActors[1], static_cast<int16_t>(qvk::NGetLE16(pMsg + 38)),
                        static_cast<int16_t>(qvk::NGetLE16(pMsg + 40)));
    if (bChanged) PutSysMsg(kChatType, 77, 1105);
    hooks.ShowCarryFrame(false, u"", CNetPlayHooks::kCarryNone);
    return;
  }
  const bool bOwnCarried = qwOwn == qwCarried;
  // The carrier's name is at 42 and the carried one's at 106, so each side reads the other's.
  const std::u16string partner = ReadWireText(pMsg + (bOwnCarried ? 42 : 106), kNameUnits);
  if (bChanged) PutSysMsg(kChatType, 76, bOwnCarried ? 1107 : 1106, partner.c_str());
  hooks.UpdateOwnCarryPose();
  hooks.ShowCarryFrame(true, partner, bOwnCarried ? CNetPlayHooks::kCarried : CNetPlayHooks::kCarrier);
}

// Clears both sides of the exchange, the outstanding request as well as an open question. It
// closes no box; callers do that.
void CCarryRequestCl::Cancel() {
  CancelNetRequest(&m_RequestLink);
  m_qwTargetId = 0;
  m_bCarry = false;
  m_PartnerName.clear();
  for (uint32_t& word : m_adwAskWords) word = 0;
  m_AskerName.clear();
  m_dwAskTime = 0;
}

bool IsOwnCarryActive() {
  t_NetSender sender;
  return sender.Ready() && sender.m_Own.m_qwCarryPartnerId != 0 && sender.m_Own.m_qwBattleId == 0;
}

// Only asks the server: the links and the carry frame change when OnLink receives a message with
// byte 36 set to 1.
bool SendCarryRelease() {
  t_NetSender sender;
  if (!IsOwnCarryActive() || !sender.Ready()) return false;
  uint8_t buffer[28];
  CNetRequest request(buffer, kTypeRelease, sizeof buffer);
  request.U32(12, sender.m_Own.m_dwFloorId).U64(16, sender.m_Own.m_qwId);
  sender.SendPlain(request);
  return true;
}
