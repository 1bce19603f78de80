/*
 * Answers chat lines over reliable UDP with a result, and whispers to the walking character with a
 * reply as well. Pump drives the transport, whose messages come in at OnReceive; that decodes a
 * line, keeps it in m_Lines and hands it to Answer. Decode, Result and LineOut are static and need
 * no running server.
 */
#include "loopback/LoopbackChatServer.h"

#include "loopback/WireText.h"

#include <Net_LeBytes.h>

#include <win32.h>
#include <winsock2.h>

#include <stdexcept>

namespace loopback {

namespace {

constexpr uint8_t kLineIn = 7, kLineOut = 8, kResult = 9;
// A line's texts start at 31 on the way in, but at 32 on the way out.
constexpr size_t kLineInHead = 31, kLineOutHead = 32;
constexpr uint32_t kPoolBytes = 65536;
constexpr char16_t kWalkerReply[] = u"ささやき、ちゃんと届いたよ。";

// A UDP port nobody holds now on the loopback address; 0 when none is found.
int FreeUdpPort() {
  // Binding to port 0 lets the system pick one, and getsockname tells which. Winsock must have
  // been started, or the socket fails and the result is 0.
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof addr;
  const bool bGot = s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  if (s != INVALID_SOCKET) closesocket(s);
  return bGot ? ntohs(addr.sin_port) : 0;
}

// Count units of text at the offset, then its 0; false past the end.
bool TakeText(const uint8_t* p, size_t uSize, size_t& at, size_t uCount, std::u16string& out) {
  // The terminator counts as well: 3 units need 8 bytes. On failure the offset stays where it was.
  if (at + 2 * (uCount + 1) > uSize) return false;
  out.clear();
  for (size_t i = 0; i < uCount; ++i) out += static_cast<char16_t>(qvk::NGetLE16(p + at + 2 * i));
  at += 2 * (uCount + 1);
  return true;
}

void PutUnits(std::vector<uint8_t>& m, size_t& at, const std::u16string& text) {
  for (char16_t c : text) qvk::NPutLE16(&m[at], c), at += 2;
  // The terminator is only skipped, as the caller's buffer is filled with zeros.
  at += 2;
}

}  // namespace

LoopbackChatServer::~LoopbackChatServer() {
  // The transport was given a pointer to this object, so it ends while the object still exists.
  m_Udp.Term();
}

bool LoopbackChatServer::Start(int nPort) {
  m_Udp.Init(kServerId, kPoolBytes);
  m_Udp.SetApp(this);
  // A port found free may be taken before it is opened: another try then.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int nTry = nPort != 0 ? nPort : FreeUdpPort();
    try {
      m_Udp.Open(nTry);
      m_nPort = nTry;
      return true;
    } catch (int) {
      // A port the caller asked for gets one try; only a picked one is replaced by another.
      if (nPort != 0) return false;
    }
  }
  return false;
}

void LoopbackChatServer::Pump() {
  m_Udp.Update();
}

bool LoopbackChatServer::Decode(const uint8_t* p, size_t uSize, t_ChatLineIn& out) {
  // The fixed part is checked before its fields are read.
  if (p == nullptr || uSize < kLineInHead || p[0] != kLineIn) return false;
  out.m_qwSender = qvk::NGetLE64(p + 1);
  out.m_dwSerial = qvk::NGetLE32(p + 9);
  out.m_byChannel = p[17];
  out.m_dwA = qvk::NGetLE32(p + 19);
  out.m_dwB = qvk::NGetLE32(p + 23);
  out.m_Bytes.assign(p, p + uSize);
  size_t at = kLineInHead;
  // The texts lie one behind the other, so the first one cut short ends the decoding, and out may
  // then be partly filled. Lengths of 2, 0 and 3 need 31 + 6 + 2 + 8 = 47 bytes.
  return TakeText(p, uSize, at, p[27], out.m_Sender) && TakeText(p, uSize, at, p[28], out.m_Target) &&
         TakeText(p, uSize, at, qvk::NGetLE16(p + 29), out.m_Text);
}

std::vector<uint8_t> LoopbackChatServer::Result(uint32_t dwSerial, uint32_t dwCode) {
  std::vector<uint8_t> m(10, 0);
  m[0] = kResult;
  qvk::NPutLE32(&m[1], dwSerial);
  qvk::NPutLE32(&m[5], dwCode);
  return m;
}

std::vector<uint8_t> LoopbackChatServer::LineOut(uint8_t byChannel, uint64_t qwSender,
                                                 const std::u16string& sender, const std::u16string& target,
                                                 const std::u16string& text) {
  // The three terminators take 6 of the 8 extra bytes, and the last 2 stay zero.
  std::vector<uint8_t> m(kLineOutHead + 2 * (sender.size() + target.size() + text.size()) + 8, 0);
  m[0] = kLineOut;
  m[5] = byChannel;
  qvk::NPutLE64(&m[18], qwSender);
  // The names' lengths have one byte each, so neither may exceed 255 units.
  m[27] = static_cast<uint8_t>(sender.size());
  m[28] = static_cast<uint8_t>(target.size());
  qvk::NPutLE16(&m[29], static_cast<uint16_t>(text.size()));
  size_t at = kLineOutHead;
  PutUnits(m, at, sender);
  PutUnits(m, at, target);
  PutUnits(m, at, text);
  return m;
}

std::string LoopbackChatServer::Describe(const t_ChatLineIn& line) {
  return "chat server: t_ChatLine channel=" + std::to_string(line.m_byChannel) +
         " serial=" + std::to_string(line.m_dwSerial) + " sender=\"" + Utf8(line.m_Sender) + "\" target=\"" +
         Utf8(line.m_Target) + "\" text=\"" + Utf8(line.m_Text) + "\"";
}

int LoopbackChatServer::OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) {
  t_ChatLineIn line;
  // A silent server neither keeps nor answers a line, and a broken one is dropped the same way.
  if (m_bSilent || !Decode(static_cast<const uint8_t*>(pData), uiSize, line)) return 1;
  m_Lines.push_back(line);
  Answer(qwPeerId, line);
  return 1;
}

// Lines of every channel are delivered; a whisper only to the other
// character, who answers it.
void LoopbackChatServer::Answer(uint64_t qwPeer, const t_ChatLineIn& line) {
  const bool bWhisper = line.m_byChannel == kWhisperChannel;
  // While the walker has no name no whisper gets through, not even one with an empty target.
  const bool bReached = !bWhisper || (!m_WalkerName.empty() && line.m_Target == m_WalkerName);
  // The result goes out before the reply, under the serial of the line it belongs to.
  const std::vector<uint8_t> result = Result(line.m_dwSerial, bReached ? kDelivered : kUnreachable);
  m_Udp.SendReliable(qwPeer, result.data(), static_cast<uint32_t>(result.size()));
  if (!bWhisper || !bReached) return;
  const std::vector<uint8_t> reply =
      LineOut(kWhisperChannel, m_qwWalkerId, m_WalkerName, line.m_Sender, kWalkerReply);
  m_Udp.SendReliable(qwPeer, reply.data(), static_cast<uint32_t>(reply.size()));
}

}  // namespace loopback
