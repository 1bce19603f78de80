/*
 * Moves chat lines between the player, the two kinds of server and the display, reaching all of
 * them through CChatPorts. Outgoing lines pass RouteLine, which applies the repeat check and picks
 * SendToGame or SendToChat. Game-server lines come back through OnChatLine, while chat-server
 * events are fetched by PollChatClients and shown from the two event tables. A serial ties each
 * line sent to the game server to its pending entry until an echo, a refusal or the time limit
 * removes it. Init must run first, since it creates the filter and sets the history sizes, and
 * Reset creates the room manager.
 */
#include "CChatDataCl.h"

#include "CChatRoomManagerCl.h"

#include "CChatPorts.h"
#include "CChatTypeFilter.h"
#include "ChatKinds.h"
#include "ChatMessages.h"

#include <Net_LeBytes.h>
#include <Bas_GNStr.h>
#include <Sys_ExLogFile.h>
#include <Sys_NFileFunc.h>

#include <win32.h>

#include <algorithm>
#include <string>

namespace {

constexpr size_t kRecentNames = 20;
constexpr time_t kPendingSeconds = 60;
constexpr uint32_t kAttrGm = 0x04;
constexpr uint32_t kStatusGmShown = 0x01000000;
constexpr uint32_t kFlagChatBarred = 0x200;
constexpr uint32_t kModeNoWhispers = 0x1000;
constexpr uint32_t kNoColour = 0;

// What a chat-client event line takes as its arguments.
enum class EArgs : uint8_t { Text, TargetText, SenderText, SpeakerText, SenderNumberText };

struct t_EventRow {
  int nKind;
  uint32_t dwMessage;
  int nChatType;
  uint32_t dwColorId;
  int nBalloonType;  // 0: no balloon
  uint32_t dwBalloonColorId;
  bool bFace;
  EArgs eArgs;
};

// Own lines that the chat server delivered. Kind 2, for example, shows message 1832 with target
// and text as chat type 2 in colour 17, adds a balloon of type 2 in colour 18 and a face-chat
// entry. A kind without a row shows nothing.
constexpr t_EventRow kDelivered[] = {
    {2, 1832, 2, 17, 2, 18, true, EArgs::TargetText},   {4, 1834, 4, 20, 4, 21, true, EArgs::Text},
    {5, 1836, 5, 23, 5, 24, false, EArgs::Text},        {11, 1838, 9, 27, 0, 0, false, EArgs::SenderText},
    {12, 1840, 10, 28, 0, 0, false, EArgs::Text},       {15, 1842, 10, 31, 0, 0, false, EArgs::Text},
    {16, 1844, 3, 12, 3, 14, false, EArgs::Text},
};

// The same kinds as heard from others. Chat types and balloons match kDelivered, but the message
// numbers, some colours and the arguments differ, mostly to name the speaker.
constexpr t_EventRow kHeard[] = {
    {2, 1833, 2, 16, 2, 18, true, EArgs::SpeakerText},   {4, 1835, 4, 19, 4, 21, true, EArgs::SpeakerText},
    {5, 1837, 5, 22, 5, 24, false, EArgs::SpeakerText},  {11, 1839, 9, 27, 0, 0, false, EArgs::Text},
    {12, 1841, 10, 28, 0, 0, false, EArgs::SenderText},  {15, 1843, 10, 31, 0, 0, false, EArgs::SenderNumberText},
    {16, 1845, 3, 12, 3, 14, false, EArgs::SpeakerText},
};

template <size_t N>
const t_EventRow* FindRow(const t_EventRow (&rows)[N], int nKind) {
  for (const t_EventRow& row : rows)
    if (row.nKind == nKind) return &row;
  return nullptr;
}

// The order of the returned strings is the order in which the message text receives them, so it
// has to agree with the message numbers in the tables.
std::vector<std::u16string> EventArgs(EArgs eArgs, const t_ChatEvent& ev) {
  const std::u16string speaker = FormatSpeakerName(ev.m_Sender, (ev.m_byFlags & 1) != 0);
  switch (eArgs) {
    case EArgs::TargetText: return {ev.m_Target, ev.m_Text};
    case EArgs::SenderText: return {ev.m_Sender, ev.m_Text};
    case EArgs::SpeakerText: return {speaker, ev.m_Text};
    case EArgs::SenderNumberText: return {ev.m_Sender, qvk::NToWString(std::to_string(ev.m_dwNumber)), ev.m_Text};
    case EArgs::Text: break;
  }
  return {ev.m_Text};
}

// Both bits are needed: a GM whose mark is not shown sends lines without it.
bool HasGmMark(const t_ChatOwn& own) {
  return (own.m_dwAttrWord & kAttrGm) != 0 && (own.m_dwStatusFlags & kStatusGmShown) != 0;
}

// A game-server line's display: message, chat type, colour and balloon.
struct t_LineShow {
  uint32_t dwMessage;  // 0: the plain text
  int nChatType;        // 0: the chat-room window
  uint32_t dwColorId;
  int nBalloonType;
  uint32_t dwBalloonColorId;
  bool bSpeaker;  // the message names the speaker before the text
};

// A line without a name is shown as plain system text, whatever its kind. Kinds without a case of
// their own are shown as ordinary talk, and emotes look the same for the own character and for
// others.
t_LineShow ChooseShow(const t_ChatLineRecord& line, bool bOwn) {
  if (line.m_Name.empty()) return {0, kChatTypeSystem, 4, 0, 0, false};
  switch (line.m_cKind) {
    case kChatShout: return bOwn ? t_LineShow{1824, 3, 13, 3, 14, false} : t_LineShow{1825, 3, 12, 3, 14, true};
    case kChatEmote: return {1826, 6, 15, 0, 0, true};
    case kChatRoom: return bOwn ? t_LineShow{1827, 0, 0, 0, 0, false} : t_LineShow{1828, 0, 0, 0, 0, true};
    default: return bOwn ? t_LineShow{1829, 1, 10, 1, 8, false} : t_LineShow{1830, 1, 9, 1, 11, true};
  }
}

}  // namespace

CChatDataCl::CChatDataCl(std::unique_ptr<CChatPorts> pPorts) : m_pPorts(std::move(pPorts)) {}

CChatDataCl::~CChatDataCl() = default;

bool CChatDataCl::Init() {
  m_dwSerial = 0;
  m_Partners.SetMaxCount(kRecentNames);
  m_Targets.SetMaxCount(kRecentNames);
  m_pFilter = std::make_unique<CChatTypeFilter>();
  m_pFilter->Reset();
  return true;
}

// The serial runs on across a Reset; Init is what sets it back to 0. The filter is kept and put
// back to its defaults, while the room manager is replaced by a new one.
void CChatDataCl::Reset() {
  m_Pending.clear();
  m_Partners.Clear();
  m_Targets.Clear();
  if (m_pFilter != nullptr) m_pFilter->Reset();
  m_pRooms = std::make_unique<CChatRoomManagerCl>();
}

void CChatDataCl::EndRooms() {
  if (m_pRooms != nullptr) m_pRooms->LeaveAndReset();
  m_pRooms.reset();
}

// The filter goes first, so Reset skips it. The rooms are dropped last because Reset has just made
// a new manager.
void CChatDataCl::Release() {
  m_pFilter.reset();
  Reset();
  m_pRooms.reset();
}

void CChatDataCl::ReloadChatTypeFilter(const std::string& path) {
  if (m_pFilter == nullptr) return;
  // Resetting before the load keeps the former character's settings from surviving a failed read.
  m_pFilter->Reset();
  m_pFilter->SetPath(path);
  // A missing file is normal and stays silent; a log line is written just for a file that exists
  // but does not load.
  if (!m_pFilter->Load() && qvk::NGetFileSize(path.c_str(), nullptr) != INVALID_FILE_SIZE)
    if (qvk::CNLogFile* pLog = qvk::NGetGlobalLog())
      pLog->PrintfW(u"chatfilter: '%s' ignored", qvk::NToWString(path).c_str());
}

void CChatDataCl::PutMsg(int nChatType, uint32_t dwColorId, uint32_t dwNumber,
                         const std::vector<std::u16string>& args) {
  m_pPorts->PutLine(nChatType, dwColorId, false, m_pPorts->FormatMsg(dwNumber, args));
}

void CChatDataCl::SendLine(const std::u16string& text, const std::u16string& target, int nKind,
                           uint32_t dwExtra) {
  t_ChatOwn own;
  if (m_pPorts->GetOwn(own)) RouteLine(text, target, nKind, dwExtra);
}

void CChatDataCl::RouteLine(const std::u16string& text, const std::u16string& target, int nKind,
                            uint32_t dwExtra) {
  t_ChatOwn own;
  if (!m_pPorts->GetOwn(own)) return;
  // The repeat check applies to player characters alone, and for other kinds the guard is not even
  // updated. It sees the whole text, before the cut to kChatTextMax.
  if (own.m_dwKind == 1 && !m_FloodGuard.Check(text.c_str(), m_pPorts->NowMs())) {
    PutMsg(kChatTypeSystem, 33, 1821, {});
    return;
  }
  const bool bGmMark = HasGmMark(own);
  const std::u16string line = text.substr(0, kChatTextMax);
  // The game server is tried first, then the chat channels. A kind that belongs to neither is
  // dropped without a message. For the game server, dwExtra is merged into the flags, where bit 0
  // is the GM mark.
  if (IsGameServerKind(nKind))
    SendToGame(own, line, nKind, (bGmMark ? 1u : 0u) | dwExtra);
  else if (ChatKindToChannel(nKind) >= 0)
    SendToChat(own, line, target, nKind, bGmMark, dwExtra);
}

void CChatDataCl::SendToGame(const t_ChatOwn& own, const std::u16string& text, int nKind, uint32_t dwFlags) {
  t_ChatSayFields fields;
  // Counting up before use makes the first serial after Init 1.
  fields.m_dwSerial = ++m_dwSerial;
  fields.m_dwFloorId = own.m_dwFloorId;
  fields.m_qwActorId = own.m_qwId;
  // One clock reading serves both the message and the pending entry, so the two times agree.
  const time_t now = m_pPorts->NowSeconds();
  fields.m_dwTime = static_cast<uint32_t>(now);
  fields.m_adwPos[0] = own.m_adwPos[0];
  fields.m_adwPos[1] = own.m_adwPos[1];
  fields.m_byKind = static_cast<uint8_t>(nKind);
  fields.m_dwFlags = dwFlags;
  fields.m_Name = own.m_Name;
  fields.m_Text = text;
  // The entry is listed before the message leaves. If the link is down it simply stays until
  // ExpirePending removes it.
  m_Pending.push_back({static_cast<uint32_t>(nKind), m_dwSerial, now});
  m_pPorts->SendToGameServer(BuildChatSay(fields));
}

// Sends one line to a chat-server channel after checking that the player may use it. Conditions a
// player can run into are answered with a message; a missing privilege ends the call silently.
void CChatDataCl::SendToChat(const t_ChatOwn& own, const std::u16string& text, const std::u16string& target,
                             int nKind, bool bGmMark, uint32_t dwExtra) {
  if ((own.m_dwFlagWord & kFlagChatBarred) != 0) return PutMsg(kChatTypeSystem, 33, 1822, {});
  if (!m_pPorts->IsChatClientReady()) return PutMsg(kChatTypeSystem, 111, 1801, {});
  switch (nKind) {
    case kChatWhisper:
      if (target.empty()) return PutMsg(2, 32, 1000, {});
      // Names are compared without regard to case, so a whisper to oneself is caught however it is
      // typed.
      if (_wcsicmp(target.c_str(), own.m_Name.c_str()) == 0) return PutMsg(2, 111, 1803, {});
      break;
    case kChatParty:
      if (own.m_dwPartyId == 0) return PutMsg(4, 32, 1009, {});
      break;
    case kChatCircle:
      if (own.m_dwCircleId == 0) return PutMsg(5, 32, 1823, {});
      break;
    case kChatBroadcast:
      if ((own.m_dwAttrWord & 0x40) == 0) return;
      break;
    case kChatChannel6:
      // Any attribute bit besides the GM bit will do: 0x04 alone is turned away, 0x06 passes.
      if ((own.m_dwAttrWord & ~kAttrGm) == 0) return;
      break;
    case kChatChannel10:
      if ((own.m_dwAttrWord & 0x4000) == 0) return;
      break;
    default:
      break;
  }
  // Other kinds go out with a mark of 0 even when the sender shows one. Likewise, dwExtra is
  // passed on for kChatChannel10 and is 0 otherwise.
  const bool bMarked = nKind == kChatWhisper || nKind == kChatParty || nKind == kChatCircle || nKind == kChatChannel10;
  const std::u16string* pTarget = nKind == kChatWhisper ? &target : nullptr;
  if (!m_pPorts->SendToChatServer(static_cast<uint8_t>(ChatKindToChannel(nKind)), text, own.m_Name, pTarget,
                                  bMarked && bGmMark ? 1 : 0, nKind == kChatChannel10 ? dwExtra : 0))
    PutMsg(kChatTypeSystem, 111, 1801, {});
}

void CChatDataCl::OnChatLine(const uint8_t* pMsg, size_t uSize) {
  t_ChatLineRecord line;
  if (!DecodeChatLine(pMsg, uSize, line)) return;
  bool bOwn = false;
  const bool bFound = line.m_qwSpeakerId != 0 && m_pPorts->FindActor(line.m_qwSpeakerId, bOwn);
  // Keeps bOwn false for an unknown speaker, whatever the port left in it.
  bOwn = bFound && bOwn;
  if (bOwn) {
    // Done for own lines alone: every client counts its serials from 1, so another player's serial
    // may equal one of ours.
    RemovePending(line.m_dwSerial);
    m_pPorts->SetOwnLastLine(line.m_Text);
  }
  if (line.m_qwSpeakerId != 0) m_pPorts->RequestLook(line.m_qwSpeakerId);
  ShowGameLine(line, bFound, bOwn);
}

void CChatDataCl::ShowGameLine(const t_ChatLineRecord& line, bool bFound, bool bOwn) {
  const t_LineShow show = ChooseShow(line, bOwn);
  const std::u16string speaker = FormatSpeakerName(line.m_Name, line.m_bGmMark);
  const std::vector<std::u16string> args =
      show.bSpeaker ? std::vector<std::u16string>{speaker, line.m_Text} : std::vector<std::u16string>{line.m_Text};
  const std::u16string display = show.dwMessage == 0 ? line.m_Text : m_pPorts->FormatMsg(show.dwMessage, args);
  // A balloon needs a known actor to hang on, and it shows the bare text without the speaker's
  // name.
  if (bFound && show.nBalloonType != 0)
    m_pPorts->PutBalloon(line.m_qwSpeakerId, show.nBalloonType, show.dwBalloonColorId, line.m_bAnnouncement,
                         line.m_Text);
  // An announcement ignores the chosen chat type and colour. Others' announcements get a heading
  // line with the speaker, then the bare text follows with the announcement flag; the own one has
  // no heading.
  if (line.m_bAnnouncement) {
    if (!bOwn && !line.m_Name.empty()) m_pPorts->PutLine(1, 9, false, m_pPorts->FormatMsg(1831, {speaker}));
    m_pPorts->PutLine(1, bOwn ? 10 : 9, true, line.m_Text);
  } else if (show.nChatType == 0) {
    m_pPorts->PutChatRoomLine(line.m_qwSpeakerId, display);
  } else {
    m_pPorts->PutLine(show.nChatType, show.dwColorId, false, display);
  }
}

void CChatDataCl::OnChatRefused(const uint8_t* pMsg, size_t uSize) {
  // The serial occupies bytes 12 to 15, so a shorter message cannot be read.
  if (pMsg == nullptr || uSize < 16) return;
  RemovePending(qvk::NGetLE32(pMsg + 12));
  PutMsg(2, 111, 1805, {});
}

// A serial no longer on the list changes nothing, as when an echo arrives after the entry expired.
void CChatDataCl::RemovePending(uint32_t dwSerial) {
  std::erase_if(m_Pending, [&](const t_Pending& p) { return p.m_dwSerial == dwSerial; });
}

void CChatDataCl::PollChatClients() {
  const int nCount = m_pPorts->GetChatClientCount();
  // Each client gives up at most one event per call, so a backlog drains over several polls.
  for (int i = 0; i < nCount; ++i) PollChatClient(i);
  ExpirePending();
}

void CChatDataCl::ExpirePending() {
  const time_t now = m_pPorts->NowSeconds();
  // An entry exactly 60 seconds old stays; at 61 it goes.
  std::erase_if(m_Pending, [&](const t_Pending& p) { return now - p.m_Time > kPendingSeconds; });
}

void CChatDataCl::PollChatClient(int nIndex) {
  t_ChatEvent ev;
  if (!m_pPorts->PopChatEvent(nIndex, ev)) return;
  if (ev.m_qwSenderId != 0) m_pPorts->RequestLook(ev.m_qwSenderId);
  const int nKind = ChatChannelToKind(ev.m_nChannel);
  switch (ev.m_nCode) {
    case 1: return OnOwnDelivered(ev, nKind);
    case 2: return OnOtherLine(ev, nKind);
    case 3: return PutMsg(2, 32, 1818, {ev.m_Target});
    case -1: return PutMsg(2, 111, 1819, {});
    default: return PutMsg(2, 111, 1820, {qvk::NToWString(std::to_string(ev.m_nCode))});
  }
}

void CChatDataCl::OnOwnDelivered(const t_ChatEvent& ev, int nKind) {
  const t_EventRow* pRow = FindRow(kDelivered, nKind);
  if (pRow == nullptr) return;
  // The name is remembered on delivery, not on sending, so an unreachable target does not enter
  // the history.
  if (nKind == kChatWhisper) m_Targets.Add(ev.m_Target, m_pPorts->NowMs());
  PutMsg(pRow->nChatType, pRow->dwColorId, pRow->dwMessage, EventArgs(pRow->eArgs, ev));
  if (pRow->nBalloonType != 0)
    m_pPorts->PutBalloon(ev.m_qwSenderId, pRow->nBalloonType, pRow->dwBalloonColorId, false, ev.m_Text);
  t_ChatOwn own;
  // Face chat takes id and name from the own actor rather than from the event.
  if (pRow->bFace && m_pPorts->GetOwn(own))
    m_pPorts->AddFaceChat(own.m_qwId, own.m_Name, ev.m_Text, nKind, (ev.m_byFlags & 1) != 0);
  m_pPorts->SendChatModeReq(0);
}

void CChatDataCl::OnOtherLine(const t_ChatEvent& ev, int nKind) {
  const t_EventRow* pRow = FindRow(kHeard, nKind);
  if (pRow == nullptr) return;
  const bool bGm = (ev.m_byFlags & 1) != 0;
  // A whisper with the GM mark skips both the refusal setting and the block list.
  if (nKind == kChatWhisper && !bGm) {
    t_ChatOwn own;
    const bool bRefused = m_pPorts->GetOwn(own) && (own.m_dwModeFlags & kModeNoWhispers) != 0;
    if (bRefused || m_pPorts->IsBlockedName(ev.m_Sender)) return;
  }
  // Comes after the refusal checks, so a rejected sender cannot become the reply target.
  if (nKind == kChatWhisper) m_Partners.Add(ev.m_Sender, m_pPorts->NowMs());
  PutMsg(pRow->nChatType, pRow->dwColorId, pRow->dwMessage, EventArgs(pRow->eArgs, ev));
  if (pRow->nBalloonType != 0)
    m_pPorts->PutBalloon(ev.m_qwSenderId, pRow->nBalloonType, pRow->dwBalloonColorId, false, ev.m_Text);
  if (pRow->bFace) m_pPorts->AddFaceChat(ev.m_qwSenderId, ev.m_Sender, ev.m_Text, nKind, bGm);
}
