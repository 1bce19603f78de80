/*
 * Builds the say message and decodes the server's chat line, reading and writing fields at fixed
 * little-endian offsets. DecodeChatLine checks the sizes, decompresses into a static buffer and
 * compares the check value before ReadChatLineRecord takes the fields out. Outgoing texts are cut
 * before the size is worked out, so the size, the length field and the contents agree.
 */
#include "ChatMessages.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_CNLZComp.h>
#include <Sys_ExNameCRC.h>

#include <algorithm>

namespace {

using qvk::NGetLE16;
using qvk::NGetLE32;
using qvk::NGetLE64;

constexpr size_t kRecordCheckAt = 32;

void PutText(std::vector<uint8_t>& out, size_t uAt, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(out.data() + uAt + 2 * i, static_cast<uint16_t>(text[i]));
}

// A NUL-terminated UTF-16 text from the offset; the record's end ends it too.
std::u16string TakeText(const uint8_t* p, size_t uSize, size_t& uAt) {
  // uAt is left just past the NUL, so the next call starts at the following text; an odd last byte
  // is ignored.
  std::u16string text;
  for (; uAt + 2 <= uSize; uAt += 2) {
    const char16_t ch = static_cast<char16_t>(NGetLE16(p + uAt));
    if (ch == 0) {
      uAt += 2;
      break;
    }
    text.push_back(ch);
  }
  return text;
}

}  // namespace

std::vector<uint8_t> BuildChatSay(const t_ChatSayFields& fields) {
  const std::u16string name = fields.m_Name.substr(0, kChatNameMax);
  const std::u16string text = fields.m_Text.substr(0, kChatTextMax);
  // Each text gets one extra unit for its NUL, which the zero-filled buffer supplies: a 3-unit
  // name and a 2-unit text give 52 + 8 + 6 = 66 bytes.
  const size_t uSize = kChatSayHead + 2 * (name.size() + 1) + 2 * (text.size() + 1);
  std::vector<uint8_t> out(uSize, 0);
  uint8_t* p = out.data();
  qvk::t_NNetMessangerData::SetHead(p, kMsgChatSay, static_cast<uint16_t>(uSize), true);
  qvk::NPutLE32(p + 12, fields.m_dwSerial);
  qvk::NPutLE32(p + 16, fields.m_dwFloorId);
  qvk::NPutLE64(p + 20, fields.m_qwActorId);
  qvk::NPutLE32(p + 28, fields.m_dwTime);
  qvk::NPutLE32(p + 32, fields.m_adwPos[0]);
  qvk::NPutLE32(p + 36, fields.m_adwPos[1]);
  p[40] = fields.m_byKind;
  p[41] = fields.m_byKind == 7 ? 1 : 0;
  qvk::NPutLE16(p + 44, static_cast<uint16_t>(uSize));
  qvk::NPutLE16(p + 46, static_cast<uint16_t>(name.size()));
  qvk::NPutLE32(p + 48, fields.m_dwFlags);
  PutText(out, kChatSayHead, name);
  PutText(out, kChatSayHead + 2 * (name.size() + 1), text);
  return out;
}

bool ReadChatLineRecord(const uint8_t* p, size_t uSize, t_ChatLineRecord& out) {
  if (p == nullptr || uSize < kChatLineRecordHead) return false;
  out.m_dwSerial = NGetLE32(p);
  out.m_qwSpeakerId = NGetLE64(p + 8);
  out.m_cKind = static_cast<int8_t>(p[28]);
  out.m_bAnnouncement = p[29] == 1;
  out.m_bGmMark = (p[36] & 1) != 0;
  size_t uAt = kChatLineRecordHead;
  out.m_Name.clear();
  // The signed length only tells whether a name is there, and the NUL marks its end. At zero or
  // less the text begins right after the head.
  if (static_cast<int16_t>(NGetLE16(p + 34)) > 0) out.m_Name = TakeText(p, uSize, uAt);
  out.m_Text = TakeText(p, uSize, uAt);
  return true;
}

bool DecodeChatLine(const uint8_t* pMsg, size_t uSize, t_ChatLineRecord& out) {
  if (pMsg == nullptr || uSize < kChatLineHead) return false;
  const size_t uPacked = NGetLE16(pMsg + 16);
  const uint32_t dwPlain = NGetLE16(pMsg + 18);
  if (uPacked > uSize - kChatLineHead || dwPlain > kChatLineRecordMax) return false;
  // One buffer serves every call, so each decode overwrites the last; out holds copies and stays
  // valid.
  static uint8_t s_abyRecord[kChatLineRecordMax];
  uint32_t dwOut = 0;
  if (!qvk::NLZDecompress(s_abyRecord, kChatLineRecordMax, dwOut, pMsg + kChatLineHead,
                          static_cast<uint32_t>(uPacked)) ||
      dwOut != dwPlain || dwOut < kChatLineRecordHead)
    return false;
  // The record itself says how many of its bytes the check value covers, so that count is held to
  // the decompressed length before it is used.
  const uint32_t dwChecked = NGetLE16(s_abyRecord + kRecordCheckAt);
  if (dwChecked > dwOut || CalcCRCDataVal(s_abyRecord, dwChecked) != NGetLE32(pMsg + 20)) return false;
  return ReadChatLineRecord(s_abyRecord, dwOut, out);
}
