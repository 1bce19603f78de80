/*
 * Packs chat lines into messages, sends them through a CNNetChatLink and hands results and
 * incoming messages to the caller as records. SendChat keeps a copy of a sent line in m_mapPending
 * under its serial; OnResult or OnDeliveryReport later moves that copy to m_lstQueue, where
 * OnReceive also puts server messages, and PopMessage takes the records out one by one. Initialize
 * must succeed before Connect, and Update has to be called regularly to pump the link, keep it
 * alive and reconnect. Both tables draw their blocks from m_Pool, and an entry owns its block
 * until it is moved on or freed.
 */
#include "Cht_CNetChatCl.h"

#include <cstring>

#include "Net_NNet2Wire.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {
constexpr int kPoolSize = 65536;
constexpr uint32_t kLineHead = 31;
constexpr uint32_t kChatInHead = 32;
constexpr uint32_t kChannelMsgSize = 133;
constexpr uint32_t kChannelUnits = 64;
constexpr uint32_t kChannelTextHead = 12;
constexpr uint32_t kValueMsgSize = 5;
constexpr uint32_t kResultMinSize = 10;
constexpr time_t kKeepAliveSec = 50;
constexpr time_t kReconnectSec = 60;

// Record kinds.
enum : uint32_t {
  KIND_DELIVERED = 0,
  KIND_LOST = 1,
  KIND_RESULT_12 = 2,
  KIND_RESULT_8 = 3,
  KIND_CHAT_IN = 4,
  KIND_CHANNEL = 5,
  KIND_VALUE = 6,
  KIND_CHANNEL_TEXT = 7,
};

// A string inside a message: its byte offset and its length in units.
struct Field {
  uint32_t m_uiOff;
  uint32_t m_uiUnits;
};

// Sender, target and text of a chat line the client sent.
void LineFields(const BYTE* p, Field (&f)[3]) {
  // Each string is followed by a 16-bit terminator, so an offset grows by 2 more than the lengths
  // alone ask. With s = 3, t = 2 and x = 5 the strings start at 31, 39 and 45, and the line ends
  // at 57.
  const uint32_t s = p[27], t = p[28], x = NGetLE16(p + 29);
  f[0] = {31, s};
  f[1] = {33 + 2 * s, t};
  f[2] = {35 + 2 * s + 2 * t, x};
}

// Sender, target, text and channel name of a chat line from the server.
void ChatInFields(const BYTE* p, Field (&f)[4]) {
  // The header has one byte more than in a sent line, for the length of the channel name. The last
  // string ends at 40 + 2 * (s + t + x + c), the size that OnReceive checks before a message gets
  // this far.
  const uint32_t s = p[27], t = p[28], x = NGetLE16(p + 29), c = p[31];
  f[0] = {32, s};
  f[1] = {34 + 2 * s, t};
  f[2] = {36 + 2 * s + 2 * t, x};
  f[3] = {38 + 2 * s + 2 * t + 2 * x, c};
}

// Checks no bounds: the caller must know that the field lies inside the message. Strings can start
// at odd offsets such as 31, so the units are fetched one by one and not through a char16_t
// pointer.
std::u16string ReadUnits(const BYTE* p, const Field& f) {
  std::u16string text(f.m_uiUnits, u'\0');
  for (uint32_t i = 0; i < f.m_uiUnits; ++i) text[i] = static_cast<char16_t>(NGetLE16(p + f.m_uiOff + 2 * i));
  return text;
}

// Returns the position behind the terminator, so calls can be nested to lay strings end to end. A
// string of n units takes 2 * n + 2 bytes, which the caller must have made room for.
BYTE* WriteUnits(BYTE* p, std::u16string_view text) {
  for (char16_t unit : text) p = (NPutLE16(p, unit), p + 2);
  NPutLE16(p, 0);
  return p + 2;
}

// A null name or text thus goes out as a string of length 0.
std::u16string_view ViewOf(const char16_t* psz) {
  return psz ? std::u16string_view(psz) : std::u16string_view();
}

template <class T>
void SetOut(T* p, T value) {
  if (p) *p = value;
}
}  // namespace

// Carries PopMessage's arguments to Decode. A pointer may be null, in which case that value is
// skipped; the m_cch sizes count units, with the terminator included.
struct CNNetChatCL::Outputs {
  char16_t* m_pwszChat;
  int m_cchChat;
  char16_t* m_pwszSendName;
  int m_cchSendName;
  char16_t* m_pwszTgtName;
  int m_cchTgtName;
  char16_t* m_pwszChName;
  int m_cchChName;
  int* m_piKind;
  uint32_t* m_pdwA;
  uint32_t* m_pdwB;
  uint32_t* m_pdwC;
  uint32_t* m_pdwD;
  BYTE* m_pbyFlag;
  uint64_t* m_pqwSender;
};

namespace {
// Copies a string of a record into a caller's buffer (a null buffer takes
// nothing); false, with an assertion naming the buffer, when it is too small.
bool CopyOut(char16_t* pDst, int cchDst, const BYTE* pRec, const Field& f, const char* pszTooSmall) {
  if (!pDst) return true;
  // A string of 5 units needs a buffer of 6. Nothing is cut to fit.
  if (cchDst < static_cast<int>(f.m_uiUnits) + 1) {
    NASSERT_MSG(false, pszTooSmall);
    return false;
  }
  const std::u16string text = ReadUnits(pRec, f);
  std::memcpy(pDst, text.data(), text.size() * sizeof(char16_t));
  pDst[text.size()] = 0;
  return true;
}

#define NCHAT_TOO_SMALL(name) name "\x82\xAA\x8F\xAC\x82\xB3\x82\xA2"
constexpr const char* kSendTooSmall = NCHAT_TOO_SMALL("pwszSendName");
constexpr const char* kTgtTooSmall = NCHAT_TOO_SMALL("pwszTgtName");
constexpr const char* kChatTooSmall = NCHAT_TOO_SMALL("pwszChat");
constexpr const char* kChTooSmall = NCHAT_TOO_SMALL("pwszChName");
#undef NCHAT_TOO_SMALL
}  // namespace

CNNetChatCL::~CNNetChatCL() {
  // Terminate has to run before destruction, since it is what takes the link down.
  NASSERT(m_pNetChatCl == 0);
  ClearTables();
  m_Pool.Release();
}

bool CNNetChatCL::Initialize(const t_NetChatInit& init) {
  NASSERT(!m_bInitialized && m_pNetChatCl == 0);
  if (m_Pool.SetBuffer(kPoolSize)) {
    m_pfnOwner = init.m_pfnOwner;
    m_pNetChatCl = std::make_unique<CNNetChatLink>();
    if (m_pNetChatCl->Create(0, init.m_iUdpLinks)) {
      m_bInitialized = true;
      m_dwState = STATE_IDLE;
      // Has to follow Create, which makes the UDP links that the pointer is passed to.
      m_pNetChatCl->SetApp(this);
      return true;
    }
  }
  NLogPrintf(NGetGlobalLog(), "ChatClient: Initialize failed.");
  Terminate();
  return false;
}

void CNNetChatCL::Terminate() {
  // Comes first because Disconnect still needs the link. After a failed Initialize without a link,
  // IsEnable is false and this step is skipped.
  if (IsEnable()) Disconnect();
  m_pNetChatCl.reset();
  m_pfnOwner = nullptr;
  // The blocks die with the pool: no record may point into it afterwards.
  ClearTables();
  m_Pool.Release();
  m_bInitialized = false;
}

bool CNNetChatCL::Connect(const t_NetChatServer* pServers, int iCount, uint64_t qwOwnId, uint32_t dwMode) {
  if (!m_bInitialized || !m_pNetChatCl) return false;
  m_qwOwnId = qwOwnId;
  m_dwMode = dwMode;
  if (!m_pNetChatCl->SetServers(pServers, iCount, qwOwnId, dwMode != MODE_TCP)) {
    Disconnect(true);
    return false;
  }
  m_dwState = STATE_CONNECTING;
  // Serials start again at 1, so lines of an earlier session must go: a new line with the same
  // serial would overwrite the entry and lose the only pointer to its block.
  ClearTables();
  m_dwLastSerial = 0;
  return true;
}

void CNNetChatCL::Disconnect(bool bKeepState) {
  if (!IsEnable()) return;
  // Must precede Reset, which sets the number of started UDP links to 0; the new id would then
  // reach none of them.
  m_pNetChatCl->SetOwnId(0);
  m_pNetChatCl->Reset();
  ClearTables();
  if (!bKeepState) m_dwState = STATE_IDLE;
}

void CNNetChatCL::ClearTables() {
  for (auto& [serial, block] : m_mapPending) m_Pool.Free(block.m_pData);
  m_mapPending.clear();
  for (Record& rec : m_lstQueue) m_Pool.Free(rec.m_Block.m_pData);
  m_lstQueue.clear();
}

bool CNNetChatCL::IsEnable() const {
  return m_pNetChatCl && m_pNetChatCl->IsEnable();
}

void CNNetChatCL::SetDisconnected() {
  // m_tLost keeps the moment the loss was first noticed. Moving it on later calls would put off
  // the reconnect in Update.
  if (m_dwState == STATE_DISCONNECTED) return;
  m_dwState = STATE_DISCONNECTED;
  m_tLost = time(nullptr);
}

// Asks the link, not m_dwState. As a side effect, a client that still counts as connected while
// its link has dropped moves to STATE_DISCONNECTED, which starts the wait for a reconnect.
bool CNNetChatCL::CheckUsable() {
  if (!IsEnable()) return false;
  const bool bConnected = m_pNetChatCl->IsConnected();
  if (m_dwState == STATE_CONNECTED && !bConnected) SetDisconnected();
  return bConnected;
}

bool CNNetChatCL::IsConnected() {
  return CheckUsable();
}

bool CNNetChatCL::SetOwnId(uint64_t qwOwnId) {
  if (!IsEnable()) return false;
  m_pNetChatCl->SetOwnId(qwOwnId);
  return true;
}

// One step of the state machine: connecting leads to connected or disconnected, and disconnected
// leads back to connecting after a wait. Pumping the link can call back into OnReceive, so
// SwitchToTcp may change m_dwState in the middle of a step.
void CNNetChatCL::Update() {
  if (!IsEnable()) return;
  const time_t now = time(nullptr);
  switch (m_dwState) {
    case STATE_CONNECTING:
      if (!m_pNetChatCl->Update()) {
        SetDisconnected();
      } else if (m_pNetChatCl->IsConnected()) {
        m_dwState = STATE_CONNECTED;
        m_tKeepAlive = now;
      }
      break;
    case STATE_CONNECTED:
      m_pNetChatCl->Update();
      if (m_pNetChatCl->IsAllLost()) SetDisconnected();
      // With > on whole seconds, a difference of 50 is not enough and 51 is.
      if (now - m_tKeepAlive > kKeepAliveSec) {
        SendKeepAlive();
        m_tKeepAlive = now;
      }
      break;
    case STATE_DISCONNECTED:
      if (now - m_tLost > kReconnectSec) {
        m_dwState = STATE_CONNECTING;
        // Unlike Connect, this path keeps the tables and the serial, so a result for a line sent
        // before the loss still finds its entry.
        m_pNetChatCl->Connect(m_dwMode != MODE_TCP, false);
        m_tLost = now;
      }
      break;
    default:
      break;
  }
}

void CNNetChatCL::SendKeepAlive() {
  if (!CheckUsable()) return;
  const BYTE byType = MSG_KEEPALIVE;
  m_pNetChatCl->Send(&byType, 1, true);
}

// Builds the message in m_vScratch and returns its size, or 0 when a string is too long for its
// length field. The next call overwrites the buffer, so a line that has to last is copied into the
// pool.
uint32_t CNNetChatCL::BuildLine(const LineHead& head, std::u16string_view sender, std::u16string_view target,
                                std::u16string_view text) {
  // The length fields hold one byte for each name and two for the text.
  if (sender.size() > 0xFF || target.size() > 0xFF || text.size() > 0xFFFF) {
    NASSERT(false);
    return 0;
  }
  const uint32_t n = static_cast<uint32_t>(sender.size() + target.size() + text.size());
  // The 6 bytes are the three terminators: 10 units in all give 31 + 6 + 20 = 57.
  const uint32_t uiSize = kLineHead + 6 + 2 * n;
  // Rounding down cannot go below uiSize. 2 * n + 40 is even, so at most 2 is taken off, which
  // leaves 2 * n + 38 where 2 * n + 37 is needed.
  if (m_vScratch.size() < uiSize) m_vScratch.resize((2 * n + 40) & ~3u);
  BYTE* p = m_vScratch.data();
  // The buffer may still hold an earlier line, and nothing below writes bytes 13 to 16 and 18.
  std::memset(p, 0, kLineHead);
  p[0] = MSG_CHAT;
  NPutLE64(p + 1, head.m_qwOwnId);
  NPutLE32(p + 9, head.m_dwSerial);
  p[17] = head.m_byKind;
  NPutLE32(p + 19, head.m_dwA);
  NPutLE32(p + 23, head.m_dwB);
  p[27] = static_cast<BYTE>(sender.size());
  p[28] = static_cast<BYTE>(target.size());
  NPutLE16(p + 29, static_cast<uint16_t>(text.size()));
  WriteUnits(WriteUnits(WriteUnits(p + kLineHead, sender), target), text);
  return uiSize;
}

bool CNNetChatCL::CopyToPool(const BYTE* pData, uint32_t uiSize, Block& out) {
  BYTE* pBlock = static_cast<BYTE*>(m_Pool.Alloc(static_cast<int>(uiSize), 0));
  if (!pBlock) return false;
  std::memcpy(pBlock, pData, uiSize);
  out = Block{static_cast<uint16_t>(uiSize), pBlock};
  return true;
}

bool CNNetChatCL::SendChat(BYTE byChatKind, const char16_t* pwszChat, const char16_t* pwszSendName,
                           const char16_t* pwszTgtName, uint32_t dwA, uint32_t dwB) {
  if (!CheckUsable()) return false;
  // The serial is used up even if the line then fails, so it is not given to the next one.
  const LineHead head{m_qwOwnId, ++m_dwLastSerial, byChatKind, dwA, dwB};
  const uint32_t uiSize = BuildLine(head, ViewOf(pwszSendName), ViewOf(pwszTgtName), ViewOf(pwszChat));
  if (uiSize == 0 || m_pNetChatCl->Send(m_vScratch.data(), uiSize, false) != 0) return false;
  Block block;
  if (!CopyToPool(m_vScratch.data(), uiSize, block)) return false;
  m_mapPending[head.m_dwSerial] = block;
  return true;
}

int CNNetChatCL::QueueCopy(uint32_t dwKind, const BYTE* pData, uint32_t uiSize) {
  Record rec{dwKind, {}};
  if (!CopyToPool(pData, uiSize, rec.m_Block)) return 0;  // the UDP server sends it again
  m_lstQueue.push_back(rec);
  return 1;
}

// Returns 1 when the message is finished with, used or dropped, and 0 when it could not be stored.
// The first switch works out the size a message must have, the second hands it on once that many
// bytes are known to be there.
int CNNetChatCL::OnReceive(uint64_t, const void* pData, uint32_t uiSize) {
  const BYTE* p = static_cast<const BYTE*>(pData);
  if (uiSize == 0) return 1;
  uint32_t uiNeed = 0;
  switch (p[0]) {
    case MSG_CHAT_IN:
      // Lengths 3, 2, 5 and 0 need 60 bytes. With an incomplete header the length bytes are not
      // read, and uiNeed stays 0, which counts as broken below.
      if (uiSize >= kChatInHead) uiNeed = 40 + 2 * (p[27] + p[28] + NGetLE16(p + 29) + p[31]);
      break;
    case MSG_RESULT:
      uiNeed = kResultMinSize;
      break;
    case MSG_USE_TCP:
      SwitchToTcp();
      return 1;
    case MSG_CHANNEL:
      uiNeed = kChannelMsgSize;
      break;
    case MSG_CHANNEL_TEXT:
      if (uiSize >= kChannelTextHead) uiNeed = kChannelTextHead + 2 * (p[5] + NGetLE16(p + 6));
      break;
    case MSG_VALUE:
      uiNeed = kValueMsgSize;
      break;
    default:
      return 1;
  }
  // Taken and dropped: a resend of a broken message would be just as broken.
  if (uiNeed == 0 || uiSize < uiNeed) {
    NLogPrintf(NGetGlobalLog(), "ChatClient: message type %u of %u bytes dropped.", p[0], uiSize);
    return 1;
  }
  switch (p[0]) {
    case MSG_CHAT_IN:
      return QueueCopy(KIND_CHAT_IN, p, uiNeed);
    case MSG_RESULT:
      return OnResult(p, uiSize);
    case MSG_CHANNEL:
      return QueueCopy(KIND_CHANNEL, p, uiNeed);
    case MSG_CHANNEL_TEXT:
      return QueueCopy(KIND_CHANNEL_TEXT, p, uiNeed);
    default:
      return QueueCopy(KIND_VALUE, p, uiNeed);
  }
}

int CNNetChatCL::OnResult(const BYTE* pMsg, uint32_t) {
  auto it = m_mapPending.find(NGetLE32(pMsg + 1));
  // A repeated result, or one for a line already reported as lost, finds no entry and has no
  // effect.
  if (it == m_mapPending.end()) return 1;
  // Codes without a kind of their own count as a failed line.
  uint32_t dwKind = KIND_LOST;
  switch (NGetLE32(pMsg + 5)) {
    case 8:
      dwKind = KIND_RESULT_8;
      break;
    case 11:
      dwKind = KIND_DELIVERED;
      break;
    case 12:
      dwKind = KIND_RESULT_12;
      break;
    default:
      break;
  }
  // Byte 9 is a new length for the target name; 0 leaves the line as it was sent. After a failed
  // rebuild the entry owns no block any more and is removed.
  if (pMsg[9] != 0 && !RetargetLine(it->second, pMsg[9])) {
    m_mapPending.erase(it);
    return 0;
  }
  // The block changes owner without a copy. Erasing the entry must not free it, since PopMessage
  // does that after decoding.
  m_lstQueue.push_back(Record{dwKind, it->second});
  m_mapPending.erase(it);
  return 1;
}

bool CNNetChatCL::RetargetLine(Block& line, uint32_t uiTargetLen) {
  const BYTE* p = line.m_pData;
  Field f[3];
  LineFields(p, f);
  // Never longer than the stored name: nothing is read beyond the line.
  std::u16string target = ReadUnits(p, f[1]);
  // A stored name of 6 units with uiTargetLen 4 keeps its first 4 units, and the line gets 4 bytes
  // shorter.
  target.resize(std::min<size_t>(target.size(), uiTargetLen));
  const LineHead head{NGetLE64(p + 1), NGetLE32(p + 9), p[17], NGetLE32(p + 19), NGetLE32(p + 23)};
  const uint32_t uiSize = BuildLine(head, ReadUnits(p, f[0]), target, ReadUnits(p, f[2]));
  // The new line is complete in m_vScratch by now, so the old block can go first and leave its
  // room to the copy.
  m_Pool.Free(line.m_pData);
  line.m_pData = nullptr;
  return uiSize != 0 && CopyToPool(m_vScratch.data(), uiSize, line);
}

void CNNetChatCL::SwitchToTcp() {
  // A second request stops here, because m_dwMode is MODE_TCP after the first. Later reconnects
  // stay on TCP for the same reason.
  if (!m_pNetChatCl->IsUdpMode() || m_dwMode != MODE_UDP) return;
  m_dwState = STATE_CONNECTING;
  m_dwMode = MODE_TCP;
  // Connect sets the number of started links to 0 without stopping them, so the UDP links have to
  // be reset before it.
  m_pNetChatCl->Reset();
  m_pNetChatCl->Connect(false, false);
}

int CNNetChatCL::OnDeliveryReport(uint64_t, const void* pData, uint32_t uiSize) {
  const BYTE* p = static_cast<const BYTE*>(pData);
  // The report holds the client's own line, whose serial fills bytes 9 to 12, hence at least 13
  // bytes.
  if (uiSize < 13 || p[0] != MSG_CHAT) return 1;
  auto it = m_mapPending.find(NGetLE32(p + 9));
  if (it == m_mapPending.end()) return 1;
  m_lstQueue.push_back(Record{KIND_LOST, it->second});
  m_mapPending.erase(it);
  return 1;
}

// Returns 0 and leaves the outputs untouched when there is no connection or no record. Once a
// record is taken it is gone, even if a buffer was too small, so the call cannot be repeated with
// a larger one.
int CNNetChatCL::PopMessage(int* piChatKind, char16_t* pwszChat, int cchChat, char16_t* pwszSendName,
                            int cchSendName, char16_t* pwszTgtName, int cchTgtName, char16_t* pwszChName,
                            int cchChName, uint32_t* pdwA, uint32_t* pdwB, uint32_t* pdwC, uint32_t* pdwD,
                            BYTE* pbyFlag, uint64_t* pqwSenderId) {
  if (!CheckUsable() || m_lstQueue.empty()) return 0;
  const Outputs out{pwszChat,   cchChat,    pwszSendName, cchSendName, pwszTgtName,
                    cchTgtName, pwszChName, cchChName,    piChatKind,  pdwA,
                    pdwB,       pdwC,       pdwD,         pbyFlag,     pqwSenderId};
  for (auto [psz, cch] : {std::pair{pwszChat, cchChat}, std::pair{pwszSendName, cchSendName},
                          std::pair{pwszTgtName, cchTgtName}, std::pair{pwszChName, cchChName}})
    if (psz && cch >= 1) psz[0] = 0;
  SetOut(piChatKind, -1);
  for (uint32_t* pdw : {pdwA, pdwB, pdwC, pdwD}) SetOut(pdw, 0u);
  SetOut(pbyFlag, BYTE{0});
  SetOut(pqwSenderId, uint64_t{0});
  const Record rec = m_lstQueue.front();
  m_lstQueue.pop_front();
  const int iResult = Decode(rec, out);
  m_Pool.Free(rec.m_Block.m_pData);
  return iResult;
}

// Returns 1 for a delivered line, 2 for incoming chat, 3 and 4 for the result codes 12 and 8, and
// 5 for channel messages and values. KIND_LOST has no case and gives -1; -2 to -5 report a short
// buffer. Strings are copied before numbers are set, so after such a failure some buffers may be
// filled while the numbers keep PopMessage's defaults.
int CNNetChatCL::Decode(const Record& rec, const Outputs& out) {
  const BYTE* p = rec.m_Block.m_pData;
  switch (rec.m_dwKind) {
    case KIND_DELIVERED:
    case KIND_RESULT_12:
    case KIND_RESULT_8: {
      Field f[3];
      LineFields(p, f);
      const bool bDelivered = rec.m_dwKind == KIND_DELIVERED;
      if (!CopyOut(out.m_pwszSendName, out.m_cchSendName, p, f[0], kSendTooSmall)) return -2;
      if (!CopyOut(out.m_pwszTgtName, out.m_cchTgtName, p, f[1], kTgtTooSmall)) return bDelivered ? -3 : -2;
      // For the codes 12 and 8 the text is not handed back, and pwszChat stays empty.
      if (bDelivered && !CopyOut(out.m_pwszChat, out.m_cchChat, p, f[2], kChatTooSmall)) return -4;
      SetOut(out.m_piKind, static_cast<int>(p[17]));
      SetOut(out.m_pdwA, NGetLE32(p + 19));
      SetOut(out.m_pdwB, NGetLE32(p + 23));
      if (bDelivered) SetOut(out.m_pqwSender, NGetLE64(p + 1));
      return bDelivered ? 1 : rec.m_dwKind == KIND_RESULT_12 ? 3 : 4;
    }
    case KIND_CHAT_IN: {
      Field f[4];
      ChatInFields(p, f);
      if (!CopyOut(out.m_pwszSendName, out.m_cchSendName, p, f[0], kSendTooSmall)) return -2;
      if (!CopyOut(out.m_pwszTgtName, out.m_cchTgtName, p, f[1], kTgtTooSmall)) return -3;
      if (!CopyOut(out.m_pwszChat, out.m_cchChat, p, f[2], kChatTooSmall)) return -4;
      if (!CopyOut(out.m_pwszChName, out.m_cchChName, p, f[3], kChTooSmall)) return -5;
      SetOut(out.m_piKind, static_cast<int>(p[5]));
      SetOut(out.m_pdwA, NGetLE32(p + 6));
      SetOut(out.m_pdwB, NGetLE32(p + 10));
      SetOut(out.m_pdwC, NGetLE32(p + 14));
      SetOut(out.m_pbyFlag, p[26]);
      SetOut(out.m_pqwSender, NGetLE64(p + 18));
      return 2;
    }
    case KIND_CHANNEL: {
      // A fixed field of 64 units, ended by its first 0 and cut to fit.
      uint32_t uiUnits = 0;
      while (uiUnits < kChannelUnits - 1 && NGetLE16(p + 5 + 2 * uiUnits) != 0) ++uiUnits;
      // Asks for all 64 units however short the name is. The scan stops at 63 units, so the copy
      // below then has room for the terminator too.
      if (out.m_pwszChName && out.m_cchChName < static_cast<int>(kChannelUnits)) {
        NASSERT_MSG(false, kChTooSmall);
        return -5;
      }
      CopyOut(out.m_pwszChName, out.m_cchChName, p, Field{5, uiUnits}, kChTooSmall);
      return 5;
    }
    case KIND_VALUE:
      SetOut(out.m_pdwD, NGetLE32(p + 1));
      return 5;
    case KIND_CHANNEL_TEXT: {
      const uint32_t c = p[5];
      if (!CopyOut(out.m_pwszChName, out.m_cchChName, p, Field{8, c}, kChTooSmall)) return -5;
      // The name starts at 8 and its terminator takes 2 bytes: a name of 4 units puts the text at
      // 18.
      if (!CopyOut(out.m_pwszChat, out.m_cchChat, p, Field{10 + 2 * c, NGetLE16(p + 6)}, kChatTooSmall))
        return -4;
      SetOut(out.m_pdwD, NGetLE32(p + 1));
      return 5;
    }
    default:
      return -1;
  }
}

}  // namespace qvk
