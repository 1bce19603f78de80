// The circle manager's answers from the game server and its frame step.
#include "CGuildManagerCl.h"

#include "CActorCl.h"
#include "GsRecvCommon.h"
#include "GuildTexts.h"
#include "GuildWindowLinks.h"
#include "SysMsgOutput.h"
#include "WireText.h"

#include <Net_LeBytes.h>
#include <win32.h>

#include <cstring>

using qvk::NGetLE32;

namespace {

constexpr int kChatType = 14;
constexpr uint32_t kColorId = 4;
constexpr size_t kResultEnd = 16;
constexpr size_t kCreateNameAt = 40;
constexpr size_t kDisbandIdAt = 24;
constexpr size_t kDisbandNameAt = 28;
constexpr size_t kInfoRunAt = 28;
constexpr size_t kCardIdAt = 32;
constexpr size_t kMessageTextAt = 16;
constexpr uint32_t kResultNameRefused1 = 6;
constexpr uint32_t kResultNameRefused2 = 7;
constexpr uint32_t kResultDissolved = 8;
constexpr uint32_t kResultCreateQuiet = 12;
constexpr uint32_t kResultInShop = 1;
constexpr uint32_t kResultNoRight = 17;
constexpr uint32_t kResultDisbandAsk = 20;
constexpr uint32_t kResultKickQuiet = 22;

// The text from uAt up to its 0 or the message's end.
std::u16string TextToEnd(const uint8_t* pMsg, size_t uSize, size_t uAt) {
  // The size test comes first because uSize - uAt is unsigned and would wrap for a short message.
  // An odd last byte is dropped: 45 bytes with the text at 40 leave 5 / 2 = 2 characters.
  return uAt < uSize ? ReadWireText(pMsg + uAt, (uSize - uAt) / 2) : std::u16string();
}

// Reads bytes 12 to 15 without a test, so the caller must first have made sure of 16 bytes.
uint32_t ResultOf(const uint8_t* pMsg) { return NGetLE32(pMsg + 12); }

}  // namespace

// The text is passed as an argument and not as the format, so a percent sign in words from the
// server is printed as it is.
void PutGuildMsg(const char16_t* pszText) { PutSysMsgF(kChatType, kColorId, u"%s", pszText); }

void PutGuildMsgName(const char16_t* pszFormat, const std::u16string& name) {
  PutSysMsgF(kChatType, kColorId, pszFormat, name.c_str());
}

bool ShowGuildMessage(const uint8_t* pMsg, size_t uSize) {
  if (uSize < kMessageTextAt || NGetLE32(pMsg + 12) == 0) return false;
  PutGuildMsg(TextToEnd(pMsg, uSize, kMessageTextAt).c_str());
  return true;
}

bool CGuildManagerCl::OnCreateRes(const uint8_t* pMsg, size_t uSize) {
  // Released before the size test, so that even an answer too short to read ends the wait.
  EndRequest(kReqCreate);
  if (uSize < kResultEnd) return true;
  switch (const uint32_t dwResult = ResultOf(pMsg)) {
    case 0:
      PutGuildMsgName(guildtext::kCreated, TextToEnd(pMsg, uSize, kCreateNameAt));
      break;
    case kResultNameRefused1:
    case kResultNameRefused2:
      PutGuildMsg(guildtext::kNameRefused);
      break;
    default:
      if (dwResult != kResultCreateQuiet) PutGuildMsg(guildtext::kCreateFailed);
      break;
  }
  return true;
}

bool CGuildManagerCl::OnDisbandRes(const uint8_t* pMsg, size_t uSize) {
  EndRequest(kReqDisband);
  // 28 bytes cover both the result at 12 and the id at 24; the name after them may be missing and
  // is then empty.
  if (uSize < kDisbandNameAt) return true;
  const uint32_t dwResult = ResultOf(pMsg);
  const uint32_t dwId = NGetLE32(pMsg + kDisbandIdAt);
  PutGuildMsgName(dwResult == 0 ? guildtext::kDisbanded : guildtext::kDisbandFailed,
                  TextToEnd(pMsg, uSize, kDisbandNameAt));
  // With result 20 the failure line is shown and the circle's data asked for again; the disband
  // request was already released above.
  if (dwResult == kResultDisbandAsk) RequestInfo(dwId);
  GuildMenuAnswered(dwId, dwResult, dwResult == 0);
  return true;
}

bool CGuildManagerCl::OnInfoRes(const uint8_t* pMsg, size_t uSize) {
  // Circle data can also arrive while another action waits, and that action must stay outstanding,
  // so only a waiting info request is released.
  if (m_dwKind == kReqInfo) EndRequest(kReqInfo);
  if (uSize < kInfoRunAt) return true;
  const uint32_t dwResult = ResultOf(pMsg);
  const uint32_t dwId = NGetLE32(pMsg + 24);
  // Done before the result is looked at, so after a refused or damaged answer the id no longer
  // counts as pending either.
  m_Pending.erase(dwId);
  if (dwResult != 0) {
    if (dwResult == kResultDissolved) {
      m_Dissolved.insert(dwId);
      RemoveGuild(dwId);
    }
    GuildWindowsAnswered(dwId, dwResult);
    return true;
  }
  // A zero word at 16 drops the copy without marking the circle dissolved or telling the windows.
  if (NGetLE32(pMsg + 16) == 0) {
    RemoveGuild(dwId);
    return true;
  }
  // Decoded into a fresh object, so damaged records leave a copy already stored as it was.
  auto pData = std::make_unique<CGuildDataCl>();
  // 0 never names a circle: a run without head stores nothing.
  if (!pData->Decode(pMsg, uSize, kInfoRunAt) || pData->m_dwId == 0) {
    GsLog("game server: circle data of %u refused (damaged records)\n", dwId);
    return true;
  }
  // Taken before the move, which leaves pData null. The circle is stored under the id from its own
  // records, not the one at 24.
  const uint32_t dwHeadId = pData->m_dwId;
  SetGuild(dwHeadId, std::move(pData));
  GuildWindowsAnswered(dwHeadId, dwResult);
  return true;
}

bool CGuildManagerCl::OnCardRes(const uint8_t* pMsg, size_t uSize) {
  EndRequest(kReqCard);
  if (uSize < kCardIdAt + 4) return true;
  const uint32_t dwId = NGetLE32(pMsg + kCardIdAt);
  switch (const uint32_t dwResult = ResultOf(pMsg)) {
    case 0:
      // The name comes from the stored copy, so a circle no longer held gives neither a line nor a
      // window update.
      if (const CGuildDataCl* pData = FindGuild(dwId); pData != nullptr) {
        PutGuildMsgName(guildtext::kCardsIssued, pData->m_Name);
        GuildWindowsAnswered(dwId, dwResult);
      }
      break;
    case kResultInShop:
      PutGuildMsg(guildtext::kCardInShop);
      break;
    case kResultDissolved:
      PutGuildMsg(guildtext::kGuildDissolved);
      break;
    case kResultNoRight:
      PutGuildMsg(guildtext::kCardNoRight);
      RequestInfo(dwId);
      break;
    default:
      PutGuildMsg(guildtext::kCardFailed);
      break;
  }
  return true;
}

bool CGuildManagerCl::OnKickRes(const uint8_t* pMsg, size_t uSize) {
  EndRequest(kReqKick);
  if (uSize < kResultEnd) return true;
  switch (const uint32_t dwResult = ResultOf(pMsg)) {
    case kResultDissolved:
      PutGuildMsg(guildtext::kKickDissolved);
      break;
    case kResultNoRight:
      PutGuildMsg(guildtext::kKickNoRightRes);
      break;
    default:
      if (dwResult != 0 && dwResult != kResultKickQuiet) PutGuildMsg(guildtext::kKickFailed);
      break;
  }
  return true;
}

// Just ends the wait: the answer's bytes are not read, so no rank changes here.
bool CGuildManagerCl::OnLeaderRes(const uint8_t*, size_t) {
  EndRequest(kReqLeader);
  return true;
}

bool CGuildManagerCl::OnRightsRes(const uint8_t*, size_t) {
  EndRequest(kReqRights);
  return true;
}

void CGuildManagerCl::OnOwnerMessage(ENetOwnerMsg eMsg, const uint8_t* pMsg, size_t uSize) {
  using Handler = bool (CGuildManagerCl::*)(const uint8_t*, size_t);
  // Built once and searched in order; a message not listed is ignored. GuildDisbanded shares the
  // circle data handler, which acts on its result word.
  static const struct {
    ENetOwnerMsg eMsg;
    Handler pfn;
  } kOwners[] = {
      {ENetOwnerMsg::GuildCreateRes, &CGuildManagerCl::OnCreateRes},
      {ENetOwnerMsg::GuildDisbandRes, &CGuildManagerCl::OnDisbandRes},
      {ENetOwnerMsg::GuildDisbanded, &CGuildManagerCl::OnInfoRes},
      {ENetOwnerMsg::GuildCardRes, &CGuildManagerCl::OnCardRes},
      {ENetOwnerMsg::GuildKickRes, &CGuildManagerCl::OnKickRes},
      {ENetOwnerMsg::GuildLeaderRes, &CGuildManagerCl::OnLeaderRes},
      {ENetOwnerMsg::GuildRightsRes, &CGuildManagerCl::OnRightsRes},
  };
  if (eMsg == ENetOwnerMsg::GuildMessage) {
    ShowGuildMessage(pMsg, uSize);
    return;
  }
  for (const auto& owner : kOwners) {
    if (owner.eMsg != eMsg) continue;
    (this->*owner.pfn)(pMsg, uSize);
    return;
  }
}

void CGuildManagerCl::Update() {
  const CActorCl* pOwn = GsOwnActor();
  if (pOwn == nullptr || pOwn->m_pEquipment == nullptr) return;
  // Unsigned subtraction stays right when the clock wraps: sent at 0xFFFFFFF0 and read at 0x10
  // gives 32 ms.
  if (m_dwKind != kReqNone && timeGetTime() - m_dwRequestTime > kRequestTimeoutMs) {
    m_dwKind = kReqNone;
    m_dwRequestTime = timeGetTime();
  }
  RefreshGuildWindows();
}
