/*
 * Connects the chat data to the live client: the own actor, the network links, the chat windows
 * and the clocks. Each call looks its objects up afresh, and the class code here keeps no state
 * between calls. Where an object such as the network context, the room manager or the UI is
 * absent, the call returns false or 0 or does nothing, so the chat code can run while parts of the
 * game are not up. Outgoing text passes through SendToGameServer or SendToChatServer, and
 * chat-server events enter through PopChatEvent.
 */
#include "CChatPortsCl.h"

#include "BalloonOutput.h"
#include "CActorCl.h"
#include "CChatClientHolder.h"
#include "CChatRoomManagerCl.h"
#include "CCharaLookCache.h"
#include "CGameContextCl.h"
#include "CMyCharaDataCl.h"
#include "CNetContextCl.h"
#include "CGWChatWndManager.h"
#include "CGWUIManager.h"
#include "CNetRequest.h"
#include "GsRecvCommon.h"
#include "MsgText.h"
#include "NetRequestSenders.h"
#include "SysMsgOutput.h"

#include <Cht_CNetChatCl.h>
#include <NF1_CNetClToGs1.h>

#include <win32.h>

#include <cstdarg>
#include <cstring>

namespace {

constexpr uint8_t kBalloonTag = 1;
constexpr int kEventText = 1024;
constexpr int kEventName = 32;
constexpr int kEventThird = 64;

qvk::CNNetChatCL* ChatClient(int nIndex) {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr && pNet->m_pChat != nullptr ? pNet->m_pChat->GetClient(nIndex) : nullptr;
}

// Copies the bits instead of converting the value: 1.0f gives 0x3F800000, not 1. The position
// words of a chat message are filled this way.
uint32_t FloatBits(float f) {
  uint32_t dw;
  std::memcpy(&dw, &f, sizeof dw);
  return dw;
}

std::u16string FormatArgs(const std::u16string& format, ...) {
  char16_t buffer[kSysLineUnits];
  va_list args;
  va_start(args, format);
  FormatWText2048(buffer, format.c_str(), args);
  va_end(args);
  return buffer;
}

}  // namespace

std::u16string FormatChatMsg(uint32_t dwNumber, const std::vector<std::u16string>& args) {
  // Missing arguments become empty strings, so a message text with more places than arguments
  // still gets valid pointers. Arguments after the third are ignored.
  const auto at = [&](size_t i) { return i < args.size() ? args[i].c_str() : u""; };
  return FormatArgs(GetMsgText(dwNumber), at(0), at(1), at(2));
}

bool CChatPortsCl::GetOwn(t_ChatOwn& out) {
  const CActorCl* pOwn = GsOwnActor();
  // Without an own actor, out is left untouched, so callers must test the result before reading
  // it.
  if (pOwn == nullptr) return false;
  out.m_qwId = pOwn->m_qwUid;
  out.m_dwFloorId = pOwn->m_dwFloorId;
  out.m_dwKind = pOwn->m_dwKind;
  out.m_dwFlagWord = pOwn->m_dwServerFlags;
  out.m_dwAttrWord = pOwn->GetOptionWord();
  out.m_dwStatusFlags = pOwn->GetStatusFlags();
  // Both fields come from the same status word; the chat data tests different bits in them,
  // 0x01000000 for the GM mark and 0x1000 for refused whispers.
  out.m_dwModeFlags = pOwn->GetStatusFlags();
  out.m_dwPartyId = pOwn->m_dwPartyId;
  out.m_dwCircleId = pOwn->GetSlot16CircleId();
  out.m_adwPos[0] = FloatBits(pOwn->m_fWorldX);
  out.m_adwPos[1] = FloatBits(pOwn->m_fWorldY);
  out.m_Name = pOwn->GetNameString();
  return true;
}

bool CChatPortsCl::FindActor(uint64_t qwId, bool& bOwn) {
  const CActorCl* pActor = GsFindActor(qwId);
  // bOwn is written on a miss too, as false.
  bOwn = pActor != nullptr && pActor->m_byOwn != 0;
  return pActor != nullptr;
}

void CChatPortsCl::SendToGameServer(const std::vector<uint8_t>& message) {
  t_NetSender sender;
  // Without a started sender or a link the message is dropped, and the caller is not told.
  if (!sender.Started() || sender.Link() == nullptr) return;
  qvk::CNNetModBase1::SendData(sender.Link(), qvk::NETUSER_TO_SERVER, qvk::SEND_FLG_DIRECT_LOOSE, message.data());
}

// A connection alone is not enough; a current client must be selected as well.
bool CChatPortsCl::IsChatClientReady() {
  CNetContextCl* pNet = GetNetContext();
  return pNet != nullptr && pNet->m_pChat != nullptr && pNet->m_pChat->GetConnectedCount() > 0 &&
         pNet->m_pChat->GetCurrent() != nullptr;
}

bool CChatPortsCl::SendToChatServer(uint8_t byChannel, const std::u16string& text, const std::u16string& name,
                                    const std::u16string* pTarget, uint32_t dwGmMark, uint32_t dwExtra) {
  if (!IsChatClientReady()) return false;
  CNetContextCl* pNet = GetNetContext();
  pNet->m_pChat->ResetCurrent();
  // The current client is fetched again after ResetCurrent, because the one IsChatClientReady saw
  // may no longer be the choice. Hence the second null test.
  qvk::CNNetChatCL* pClient = pNet->m_pChat->GetCurrent();
  return pClient != nullptr && pClient->SendChat(byChannel, text.c_str(), name.c_str(),
                                                 pTarget != nullptr ? pTarget->c_str() : nullptr, dwGmMark, dwExtra);
}

int CChatPortsCl::GetChatClientCount() {
  CNetContextCl* pNet = GetNetContext();
  // A count of 0 makes the polling loop do nothing while there is no chat network.
  return pNet != nullptr && pNet->m_pChat != nullptr ? pNet->m_pChat->GetClientCount() : 0;
}

// Takes one message off the client's queue and copies it into out. False covers a missing client,
// a lost connection and an empty queue alike, and out is then unchanged.
bool CChatPortsCl::PopChatEvent(int nIndex, t_ChatEvent& out) {
  qvk::CNNetChatCL* pClient = ChatClient(nIndex);
  if (pClient == nullptr || !pClient->IsConnected()) return false;
  // The buffers start zeroed, so a text that PopMessage does not fill reads as an empty string.
  char16_t szText[kEventText] = {}, szSender[kEventName] = {}, szTarget[kEventName] = {}, szThird[kEventThird] = {};
  int nChannel = -1;
  uint32_t dwA = 0, dwB = 0, dwC = 0, dwD = 0;
  BYTE byFlag = 0;
  uint64_t qwSender = 0;
  const int nCode = pClient->PopMessage(&nChannel, szText, kEventText, szSender, kEventName, szTarget, kEventName,
                                        szThird, kEventThird, &dwA, &dwB, &dwC, &dwD, &byFlag, &qwSender);
  if (nCode == 0) return false;
  out.m_nCode = nCode;
  out.m_nChannel = nChannel;
  out.m_Text = szText;
  out.m_Sender = szSender;
  out.m_Target = szTarget;
  out.m_byFlags = byFlag;
  // Of the four numbers, just the first is passed on; the chat data shows it for lines of kind 15.
  out.m_dwNumber = dwA;
  out.m_qwSenderId = qwSender;
  return true;
}

void CChatPortsCl::PutLine(int nChatType, uint32_t dwColorId, bool bAnnounce, const std::u16string& text) {
  // The text goes in as an argument of "%s", so percent signs typed by a player are not taken as
  // format codes.
  PutSysMsgFEx(nChatType, dwColorId, bAnnounce ? 1 : 0, u"%s", text.c_str());
}

void CChatPortsCl::PutBalloon(uint64_t qwId, int nChatType, uint32_t dwColorId, bool bAnnounce,
                              const std::u16string& text) {
  PutActorBalloon(qwId, nChatType, dwColorId, kBalloonTag, bAnnounce ? 1 : 0, text.c_str());
}

void CChatPortsCl::PutChatRoomLine(uint64_t qwSpeakerId, const std::u16string& text) {
  // Outside play there is no room manager, and the line is dropped.
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->PutRoomLine(qwSpeakerId, text);
}

void CChatPortsCl::AddFaceChat(uint64_t qwId, const std::u16string& name, const std::u16string& text, int nKind,
                               bool bGm) {
  const CGameContextCl* pContext = GsGame();
  // Each link of the chain is tested, since lines may arrive while no chat windows exist.
  CGWChatWndManager* pChat =
      pContext != nullptr && pContext->m_pUIManager != nullptr ? pContext->m_pUIManager->GetChatManager() : nullptr;
  if (pChat != nullptr)
    pChat->GetFaceChat().Speak(qwId, name, text, static_cast<uint32_t>(nKind), bGm, CFaceChatOne::kPlainExpression);
}

void CChatPortsCl::SetOwnLastLine(const std::u16string& text) {
  if (CMyCharaDataCl* pOwn = GsOwnCharaData()) pOwn->m_LastChatLine = text;
}

void CChatPortsCl::RequestLook(uint64_t qwId) {
  CGameContextCl* pContext = GsGame();
  if (pContext != nullptr && pContext->m_pLookCache != nullptr) pContext->m_pLookCache->RequestLook(qwId);
}

bool CChatPortsCl::IsBlockedName(const std::u16string&) {
  return false;
}

void CChatPortsCl::SendChatModeReq(uint32_t dwValue) {
  NetSendChatMode(dwValue);
}

std::u16string CChatPortsCl::FormatMsg(uint32_t dwNumber, const std::vector<std::u16string>& args) {
  return FormatChatMsg(dwNumber, args);
}

uint32_t CChatPortsCl::NowMs() {
  // This clock wraps after about 49.7 days, so its values should be compared by difference, as the
  // flood guard does.
  return timeGetTime();
}

time_t CChatPortsCl::NowSeconds() {
  // Calendar time in seconds, used for the time in outgoing messages and the age of pending lines;
  // it is not comparable with NowMs.
  return std::time(nullptr);
}
