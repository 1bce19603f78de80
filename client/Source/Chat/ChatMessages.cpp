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
  if (static_cast<int16_t>(NGetLE16(p + 34)) > 0) out.m_Name = TakeText(p, uSize, uAt);
  out.m_Text = TakeText(p, uSize, uAt);
  return true;
}

bool DecodeChatLine(const uint8_t* pMsg, size_t uSize, t_ChatLineRecord& out) {
  if (pMsg == nullptr || uSize < kChatLineHead) return false;
  const size_t uPacked = NGetLE16(pMsg + 16);
  const uint32_t dwPlain = NGetLE16(pMsg + 18);
  if (uPacked > uSize - kChatLineHead || dwPlain > kChatLineRecordMax) return false;
  static uint8_t s_abyRecord[kChatLineRecordMax];
  uint32_t dwOut = 0;
  if (!qvk::NLZDecompress(s_abyRecord, kChatLineRecordMax, dwOut, pMsg + kChatLineHead,
                          static_cast<uint32_t>(uPacked)) ||
      dwOut != dwPlain || dwOut < kChatLineRecordHead)
    return false;
  const uint32_t dwChecked = NGetLE16(s_abyRecord + kRecordCheckAt);
  if (dwChecked > dwOut || CalcCRCDataVal(s_abyRecord, dwChecked) != NGetLE32(pMsg + 20)) return false;
  return ReadChatLineRecord(s_abyRecord, dwOut, out);
}

std::vector<uint8_t> MakeChatLineRecord(const t_ChatLineRecord& line) {
  const size_t uName = line.m_Name.empty() ? 0 : 2 * (line.m_Name.size() + 1);
  const size_t uSize = std::min(kChatLineRecordHead + uName + 2 * (line.m_Text.size() + 1), kChatLineRecordMax);
  std::vector<uint8_t> out(kChatLineRecordHead + uName + 2 * (line.m_Text.size() + 1), 0);
  uint8_t* p = out.data();
  qvk::NPutLE32(p, line.m_dwSerial);
  qvk::NPutLE64(p + 8, line.m_qwSpeakerId);
  p[28] = static_cast<uint8_t>(line.m_cKind);
  p[29] = line.m_bAnnouncement ? 1 : 0;
  qvk::NPutLE16(p + 34, static_cast<uint16_t>(line.m_Name.size()));
  p[36] = line.m_bGmMark ? 1 : 0;
  PutText(out, kChatLineRecordHead, line.m_Name);
  PutText(out, kChatLineRecordHead + uName, line.m_Text);
  out.resize(uSize);
  qvk::NPutLE16(out.data() + kRecordCheckAt, static_cast<uint16_t>(uSize));
  return out;
}

std::vector<uint8_t> BuildChatLine(const std::vector<uint8_t>& record) {
  std::vector<uint8_t> packed(record.size() * 2 + 64);
  uint32_t dwPacked = 0;
  if (!qvk::NLZCompress(packed.data(), static_cast<uint32_t>(packed.size()), dwPacked, record.data(),
                        static_cast<uint32_t>(record.size())))
    return {};
  const size_t uSize = kChatLineHead + dwPacked;
  std::vector<uint8_t> out(uSize, 0);
  qvk::t_NNetMessangerData::SetHead(out.data(), kMsgChatLine, static_cast<uint16_t>(uSize), false);
  qvk::NPutLE16(out.data() + 16, static_cast<uint16_t>(dwPacked));
  qvk::NPutLE16(out.data() + 18, static_cast<uint16_t>(record.size()));
  const uint32_t dwChecked = record.size() > kRecordCheckAt + 1 ? qvk::NGetLE16(record.data() + kRecordCheckAt) : 0;
  qvk::NPutLE32(out.data() + 20, CalcCRCDataVal(record.data(), std::min<uint32_t>(dwChecked, record.size())));
  std::copy(packed.begin(), packed.begin() + dwPacked, out.begin() + kChatLineHead);
  return out;
}
