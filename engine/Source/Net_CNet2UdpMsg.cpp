/*
 * Adds acknowledgement, resending and duplicate detection to the datagrams of CNNet2Udp. A sent
 * message stays in m_mapTracked, in a block from m_Pool, until its acknowledgement arrives or it
 * is given up. Received sequence numbers stay in m_mapReceived for a while, so a repeated message
 * is acknowledged again but not delivered twice. Init comes first, then Start sends a hello, and
 * the server's answer supplies the id SendToServer needs. Update drives everything: it reads
 * datagrams and ages both tables.
 */
#include "Net_CNet2UdpMsg.h"

#include <cstring>
#include <vector>

#include "Gam_NTimeStamp.h"
#include "Net_NNet2Wire.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

namespace {
// The largest value that the 16-bit size in Tracked can hold.
constexpr uint32_t kMaxMessage = 65535;
constexpr int kReceivesPerUpdate = 10;
constexpr uint32_t kTickMs = 100;
constexpr uint32_t kResendStepMs = 3000;
constexpr uint32_t kResendSteps = 6;
// Longer than the 21000 ms a sender keeps trying, so an entry is still there when the last repeat
// arrives.
constexpr uint32_t kReceivedKeepMs = 28000;
constexpr time_t kHelloRetrySec = 60;

void PutMsgHead(BYTE* p, uint16_t wType, uint32_t dwSeq) {
  NPutLE32(p, CNNet2UdpMsg::kMsgMagic);
  NPutLE16(p + 4, wType);
  NPutLE32(p + 6, dwSeq);
}
}  // namespace

CNNet2UdpMsg::~CNNet2UdpMsg() {
  Term();
}

// On failure Term undoes what was set up, so no half-initialized object stays behind.
bool CNNet2UdpMsg::Init(uint64_t qwOwnId, uint32_t uiPoolSize) {
  if (!m_Pool.SetBuffer(static_cast<int>(uiPoolSize)) || !CNNet2Udp::Init(qwOwnId)) {
    Term();
    return false;
  }
  m_dwLastSeq = 0;
  m_bAwaiting = false;
  m_qwServerId = 0;
  return true;
}

bool CNNet2UdpMsg::Start(const char* pszAddr, int iPort, uint64_t qwOwnId) {
  m_dwState = STATE_OK;
  try {
    // Open reports failure by throwing an int, which the handler below turns into STATE_START and
    // a return of false.
    Open(0);
    NGetTimeStamp(&m_dwLastTick);
    m_qwOwnId = qwOwnId;
    m_ulServerAddr = inet_addr(pszAddr);
    m_usServerPort = htons(static_cast<USHORT>(iPort));
    if (SendHello()) return true;
  } catch (int) {
  }
  m_dwState = STATE_START;
  Reset();
  return false;
}

// The server's id is not known yet, so its address is filed under NET2_UNKNOWN_ID until
// OnServerAnswer replaces that entry. Returns false only if no server address has been set.
bool CNNet2UdpMsg::SendHello() {
  if (m_ulServerAddr == 0 && m_usServerPort == 0) return false;
  t_Net2UserAddr server;
  server.m_Addr.sin_family = AF_INET;
  server.m_Addr.sin_port = m_usServerPort;
  server.m_Addr.sin_addr.s_addr = m_ulServerAddr;
  AddUser(NET2_UNKNOWN_ID, server);
  SendHelloTo(NET2_UNKNOWN_ID);
  m_bAwaiting = true;
  return true;
}

void CNNet2UdpMsg::SendHelloTo(uint64_t qwId) {
  SendTracked(qwId, TYPE_HELLO, nullptr, 0);
}

int CNNet2UdpMsg::SendReliable(uint64_t qwId, const void* pData, uint32_t uiSize) {
  return SendTracked(qwId, TYPE_DATA, pData, uiSize);
}

// Sends a message and keeps a copy for resending. Returns 0 on success, 2 if it is too large, 5 if
// the socket is closed, 6 if the pool has no room, or else the code from SendDatagram.
int CNNet2UdpMsg::SendTracked(uint64_t qwId, uint16_t wType, const void* pData, uint32_t uiSize) {
  if (!IsOpen()) return 5;
  if (uiSize + kMsgHead > kMaxMessage) return 2;
  const uint32_t dwSeq = ++m_dwLastSeq;
  const uint32_t uiMsg = uiSize + kMsgHead;
  BYTE* pMsg = static_cast<BYTE*>(m_Pool.Alloc(static_cast<int>(uiMsg), 0));
  if (!pMsg) return 6;
  PutMsgHead(pMsg, wType, dwSeq);
  if (uiSize) std::memcpy(pMsg + kMsgHead, pData, uiSize);
  if (const int iResult = SendDatagram(qwId, pMsg, uiMsg)) {
    // A message that could not be sent is not tracked, so it is not retried and the caller has to
    // react.
    m_Pool.Free(pMsg);
    return iResult;
  }
  const Key key{qwId, dwSeq};
  auto it = m_mapTracked.find(key);
  if (it != m_mapTracked.end()) {
    NASSERT_FAIL(
        "\x93\xAF\x82\xB6"
        "Key"
        "\x82\xAA\x91\xB6\x8D\xDD\x82\xB7\x82\xE9");
    m_Pool.Free(it->second.m_pMsg);
    m_mapTracked.erase(it);
  }
  // From here the table owns the block; whoever removes the entry has to free it.
  m_mapTracked[key] = Tracked{0, static_cast<uint16_t>(uiMsg), pMsg};
  return 0;
}

int CNNet2UdpMsg::SendToServer(const void* pData, uint32_t uiSize) {
  if (!IsOpen()) return 5;
  if (m_qwServerId == 0) return 1;
  return SendReliable(m_qwServerId, pData, uiSize);
}

// Control messages are not tracked. A lost acknowledgement is made good when the peer repeats its
// message and is answered again.
bool CNNet2UdpMsg::SendControl(uint64_t qwId, uint16_t wType, uint32_t dwSeq) {
  BYTE abyMsg[kMsgHead];
  PutMsgHead(abyMsg, wType, dwSeq);
  return SendDatagram(qwId, abyMsg, kMsgHead) == 0;
}

void CNNet2UdpMsg::Update() {
  if (!IsOpen()) return;
  for (int i = 0; i < kReceivesPerUpdate; ++i) {
    t_Net2Datagram record;
    uint64_t qwMapped = 0;
    uint64_t qwClaimed = 0;
    uint32_t uiSize = 0;
    sockaddr_in from{};
    // Any result other than 0 ends this round, be it an empty socket or a rejected datagram; what
    // is left waits for the next Update.
    if (ReceiveDatagram(&qwMapped, &uiSize, &record, sizeof record, &qwClaimed, &from) != 0) break;
    NASSERT(uiSize > 0 && uiSize <= sizeof record);
    HandleDatagram(qwMapped, qwClaimed, from, record.m_abyMsg, uiSize - t_Net2Datagram::kHeadSize);
  }
  uint32_t dwNow = 0;
  NGetTimeStamp(&dwNow);
  const uint32_t dwElapsed = NTimeStampElapsed(m_dwLastTick, dwNow);
  // The last tick stays unchanged here, so short intervals add up until 100 ms have passed.
  if (dwElapsed < kTickMs) return;
  m_dwLastTick = dwNow;
  AgeTracked(dwElapsed);
  AgeReceived(dwElapsed);
  // After giving up, a new hello goes out when more than 60 seconds have passed, and is then
  // repeated at that interval until an acknowledgement sets STATE_OK.
  if (m_dwState == STATE_GIVEN_UP && time(nullptr) - m_tRetry > kHelloRetrySec) {
    SendHello();
    m_tRetry = time(nullptr);
  }
}

void CNNet2UdpMsg::HandleDatagram(uint64_t qwSender, uint64_t qwClaimed, const sockaddr_in& from,
                                  const BYTE* pMsg, uint32_t uiSize) {
  if (uiSize < kMsgHead || NGetLE32(pMsg) != kMsgMagic) {
    NLogPrintf(NGetGlobalLog(), "Net2Udp: message of %u bytes without the magic.", uiSize);
    return;
  }
  const uint16_t wType = NGetLE16(pMsg + 4);
  const uint32_t dwSeq = NGetLE32(pMsg + 6);
  // The claimed id is not in the table or does not fit the address. Such a sender may only
  // introduce itself or answer a hello of ours that is still open.
  if (qwSender == NET2_UNKNOWN_ID) {
    if (wType == TYPE_HELLO)
      OnHello(qwClaimed, from, dwSeq);
    else if (wType == TYPE_ACK && m_bAwaiting)
      OnServerAnswer(qwClaimed, from, dwSeq);
    return;
  }
  switch (wType) {
    case TYPE_DATA:
      OnData(qwSender, dwSeq, pMsg, uiSize);
      break;
    case TYPE_ACK:
      OnAck(qwSender, dwSeq);
      break;
    case TYPE_HELLO:
      OnHello(qwClaimed, from, dwSeq);
      break;
    default:
      break;
  }
}

// A repeated message skips delivery but is acknowledged again, since the first acknowledgement may
// have been lost.
void CNNet2UdpMsg::OnData(uint64_t qwSender, uint32_t dwSeq, const BYTE* pMsg, uint32_t uiSize) {
  const Key key{qwSender, dwSeq};
  if (m_mapReceived.count(key) == 0) {
    // Not taken: no acknowledgement, so the peer sends it again.
    if (!m_pApp || m_pApp->OnReceive(qwSender, pMsg + kMsgHead, uiSize - kMsgHead) == 0) return;
    m_mapReceived[key] = 0;
  }
  SendControl(qwSender, TYPE_ACK, dwSeq);
}

// Hands the entry and the ownership of its block to the caller, who has to free it. As the entry
// leaves the table first, a Reset from within a callback does not free the block a second time.
bool CNNet2UdpMsg::TakeTracked(const Key& key, Tracked& out) {
  auto it = m_mapTracked.find(key);
  if (it == m_mapTracked.end()) return false;
  out = it->second;
  m_mapTracked.erase(it);
  return true;
}

void CNNet2UdpMsg::OnAck(uint64_t qwSender, uint32_t dwSeq) {
  Tracked t;
  if (!TakeTracked(Key{qwSender, dwSeq}, t)) return;
  if (m_pApp) m_pApp->OnSent(qwSender, t.m_pMsg + kMsgHead, t.m_wSize - kMsgHead);
  m_Pool.Free(t.m_pMsg);
  m_dwState = STATE_OK;
}

// Accepts the answer only from the address the hello went to, then files the server under its real
// id in place of NET2_UNKNOWN_ID.
void CNNet2UdpMsg::OnServerAnswer(uint64_t qwClaimed, const sockaddr_in& from, uint32_t dwSeq) {
  auto it = m_mapUser.find(NET2_UNKNOWN_ID);
  if (it == m_mapUser.end() || !SameAddr(it->second.m_Addr, from)) return;
  m_mapUser.erase(it);
  if (!AddUser(qwClaimed, t_Net2UserAddr{from, time(nullptr)})) NASSERT_FAIL("AddUser Error");
  m_qwServerId = qwClaimed;
  m_bAwaiting = false;
  Tracked t;
  if (!TakeTracked(Key{NET2_UNKNOWN_ID, dwSeq}, t)) return;
  if (m_pApp) m_pApp->OnSent(NET2_UNKNOWN_ID, t.m_pMsg + kMsgHead, 0);
  m_Pool.Free(t.m_pMsg);
}

// Registers the peer under its claimed id and address. A repeated hello with the same sequence
// number only gets another acknowledgement, so the application hears of the user once.
void CNNet2UdpMsg::OnHello(uint64_t qwClaimed, const sockaddr_in& from, uint32_t dwSeq) {
  const Key key{qwClaimed, dwSeq};
  if (m_mapReceived.count(key) == 0) {
    if (!AddUser(qwClaimed, t_Net2UserAddr{from, time(nullptr)})) NASSERT_FAIL("AddUser Error");
    // The peer starts over: its old sequence numbers mean nothing now.
    auto first = m_mapReceived.lower_bound(Key{qwClaimed, 0});
    auto last = m_mapReceived.upper_bound(Key{qwClaimed, UINT32_MAX});
    m_mapReceived.erase(first, last);
    m_mapReceived[key] = 0;
    if (m_pApp) m_pApp->OnUserAdded(qwClaimed, 1);
  }
  SendControl(qwClaimed, TYPE_ACK, dwSeq);
}

// Resends when a message's age crosses a multiple of 3000 ms: from 2950 to 3050 the quotient goes
// from 0 to 1. Quotients 1 to 6 trigger a resend, and 7, at 21000 ms, gives the message up. A long
// gap between updates that skips several steps causes one resend.
void CNNet2UdpMsg::AgeTracked(uint32_t dwElapsed) {
  std::vector<std::pair<Key, Tracked>> givenUp;
  for (auto it = m_mapTracked.begin(); it != m_mapTracked.end();) {
    Tracked& t = it->second;
    const uint32_t dwOld = t.m_dwAge;
    t.m_dwAge = dwOld + dwElapsed;
    if (dwOld / kResendStepMs == t.m_dwAge / kResendStepMs) {
      ++it;
    } else if (t.m_dwAge / kResendStepMs > kResendSteps) {
      givenUp.emplace_back(it->first, t);
      it = m_mapTracked.erase(it);
    } else {
      SendDatagram(it->first.first, t.m_pMsg, t.m_wSize);
      ++it;
    }
  }
  // Reported after the walk: the application may reset this object.
  for (const auto& [key, t] : givenUp) {
    // Only the change into STATE_GIVEN_UP starts the retry clock, so further lost messages do not
    // put off the next hello.
    if (m_dwState != STATE_GIVEN_UP) m_tRetry = time(nullptr);
    m_dwState = STATE_GIVEN_UP;
    if (m_pApp) m_pApp->OnDeliveryReport(key.first, t.m_pMsg + kMsgHead, t.m_wSize - kMsgHead);
    m_Pool.Free(t.m_pMsg);
  }
}

void CNNet2UdpMsg::AgeReceived(uint32_t dwElapsed) {
  for (auto it = m_mapReceived.begin(); it != m_mapReceived.end();) {
    it->second += dwElapsed;
    it = it->second >= kReceivedKeepMs ? m_mapReceived.erase(it) : std::next(it);
  }
}

void CNNet2UdpMsg::ReleaseTracked() {
  for (auto& [key, t] : m_mapTracked) m_Pool.Free(t.m_pMsg);
  m_mapTracked.clear();
}

// Drops the connection and all message state but keeps the pool, so Start can be called again.
void CNNet2UdpMsg::Reset() {
  m_bAwaiting = false;
  m_qwServerId = 0;
  ReleaseTracked();
  m_mapReceived.clear();
  Close();
}

void CNNet2UdpMsg::Term() {
  // Reset returns the tracked blocks to the pool, so it has to run before the pool is released.
  Reset();
  m_Pool.Release();
}

}  // namespace qvk
