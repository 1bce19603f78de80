// The game server's chat messages: the line the client says (81), the line
// the server sends back to everybody who hears it (82, compressed with a
// check value) and the refusal of a line by its serial (83).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kMsgChatSay = 81;
constexpr uint16_t kMsgChatLine = 82;
constexpr uint16_t kMsgChatRefused = 83;
constexpr size_t kChatSayHead = 52;
constexpr size_t kChatNameMax = 31;
constexpr size_t kChatTextMax = 99;
// The decompressed record of message 82 is at most this long.
constexpr size_t kChatLineRecordMax = 4120;
constexpr size_t kChatLineHead = 24;
constexpr size_t kChatLineRecordHead = 40;

struct t_ChatSayFields {
  uint32_t m_dwSerial = 0;
  uint32_t m_dwFloorId = 0;
  uint64_t m_qwActorId = 0;
  uint32_t m_dwTime = 0;
  uint32_t m_adwPos[2] = {};
  uint8_t m_byKind = 0;
  uint32_t m_dwFlags = 0;
  std::u16string m_Name;  // cut to 31 characters
  std::u16string m_Text;  // cut to 99 characters
};

// Message 81 as sent (header flag 0x80 asks the link to compress it).
std::vector<uint8_t> BuildChatSay(const t_ChatSayFields& fields);

struct t_ChatLineRecord {
  uint32_t m_dwSerial = 0;
  uint64_t m_qwSpeakerId = 0;
  int8_t m_cKind = 0;
  bool m_bAnnouncement = false;
  bool m_bGmMark = false;
  std::u16string m_Name;  // empty when the record has none
  std::u16string m_Text;
};

// Decodes the record part of message 82 (already decompressed); false when
// it is too short for its head.
bool ReadChatLineRecord(const uint8_t* pRecord, size_t uSize, t_ChatLineRecord& out);
// Message 82 whole: false when it is short, does not decompress to its
// uncompressed length, or its check value differs.
bool DecodeChatLine(const uint8_t* pMsg, size_t uSize, t_ChatLineRecord& out);
