/*
 * Turns a say request into the chat line that answers it. ChatEchoLine reads the fixed fields and
 * the two texts, ChatLineRecord lays them out as a plain record, and ChatLineMessage compresses
 * that record behind a 24-byte head with both lengths and a CRC. The record must be complete
 * before packing, since its own word at 32 says how many bytes the CRC covers.
 */
#include "loopback/ChatEcho.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>
#include <Sys_CNLZComp.h>
#include <Sys_ExNameCRC.h>

#include <algorithm>

namespace loopback {

namespace {

constexpr size_t kSayHead = 52;
constexpr size_t kRecordHead = 40;
constexpr size_t kCheckAt = 32;
constexpr size_t kLineHead = 24;
constexpr uint16_t kChatLine = 82;

// A NUL-terminated UTF-16 text at the offset; false when it runs out.
bool TakeText(const std::vector<uint8_t>& m, size_t& at, std::u16string& out) {
  out.clear();
  for (; at + 2 <= m.size(); at += 2) {
    const char16_t ch = static_cast<char16_t>(qvk::NGetLE16(&m[at]));
    if (ch == 0) {
      at += 2;
      return true;
    }
    out.push_back(ch);
  }
  return false;
}

void PutText(std::vector<uint8_t>& out, size_t at, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) qvk::NPutLE16(&out[at + 2 * i], static_cast<uint16_t>(text[i]));
}

}  // namespace

std::vector<uint8_t> ChatLineRecord(const t_ChatLineFields& line) {
  // No name takes no bytes at all, not even a NUL, so the text starts at 40; a name of 3
  // characters takes 8 and moves it to 48.
  const size_t name = line.name.empty() ? 0 : 2 * (line.name.size() + 1);
  std::vector<uint8_t> out(kRecordHead + name + 2 * (line.text.size() + 1), 0);
  qvk::NPutLE32(&out[0], line.serial);
  qvk::NPutLE64(&out[8], line.speaker);
  out[28] = static_cast<uint8_t>(line.kind);
  out[29] = line.announcement ? 1 : 0;
  qvk::NPutLE16(&out[kCheckAt], static_cast<uint16_t>(out.size()));
  qvk::NPutLE16(&out[34], static_cast<uint16_t>(line.name.size()));
  out[36] = line.gm ? 1 : 0;
  PutText(out, kRecordHead, line.name);
  PutText(out, kRecordHead + name, line.text);
  return out;
}

std::vector<uint8_t> ChatLineMessage(const std::vector<uint8_t>& record) {
  // Data that does not compress can grow, hence the room beyond the record's size; dwPacked gets
  // the length really used.
  std::vector<uint8_t> packed(record.size() * 2 + 64);
  uint32_t dwPacked = 0;
  if (!qvk::NLZCompress(packed.data(), static_cast<uint32_t>(packed.size()), dwPacked, record.data(),
                        static_cast<uint32_t>(record.size())))
    return {};
  std::vector<uint8_t> out(kLineHead + dwPacked, 0);
  qvk::t_NNetMessangerData::SetHead(out.data(), kChatLine, static_cast<uint16_t>(out.size()), false);
  qvk::NPutLE16(&out[16], static_cast<uint16_t>(dwPacked));
  qvk::NPutLE16(&out[18], static_cast<uint16_t>(record.size()));
  // A record too short to hold the word gives 0, and a word larger than the record is capped
  // below, so the CRC stays inside the record.
  const uint32_t dwChecked = record.size() >= kCheckAt + 2 ? qvk::NGetLE16(&record[kCheckAt]) : 0;
  qvk::NPutLE32(&out[20], CalcCRCDataVal(record.data(), std::min<uint32_t>(dwChecked, record.size())));
  std::copy(packed.begin(), packed.begin() + dwPacked, out.begin() + kLineHead);
  return out;
}

std::vector<uint8_t> ChatEchoLine(const std::vector<uint8_t>& request) {
  if (request.size() < kSayHead) return {};
  t_ChatLineFields line;
  line.serial = qvk::NGetLE32(&request[12]);
  line.speaker = qvk::NGetLE64(&request[20]);
  line.kind = static_cast<int8_t>(request[40]);
  line.gm = (request[48] & 1) != 0;
  size_t at = kSayHead;
  if (!TakeText(request, at, line.name) || !TakeText(request, at, line.text)) return {};
  return ChatLineMessage(ChatLineRecord(line));
}

}  // namespace loopback
