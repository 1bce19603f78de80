// The loopback game server's chat: a line said (81) comes back as the chat
// line (82) that every hearer gets, and the walking character answers it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// The fields of a chat line's record.
struct t_ChatLineFields {
  uint32_t serial = 0;
  uint64_t speaker = 0;
  int8_t kind = 1;
  bool announcement = false;
  bool gm = false;
  std::u16string name;  // empty: none
  std::u16string text;
};

// The record of message 82 (its check length at 32 covering it whole).
std::vector<uint8_t> ChatLineRecord(const t_ChatLineFields& line);
// The record compressed into message 82 with the check value over the
// bytes its offset 32 names.
std::vector<uint8_t> ChatLineMessage(const std::vector<uint8_t>& record);
// Message 82 for the say request's bytes (the client's message 81, at
// least its 52-byte head); empty for a short or malformed request.
std::vector<uint8_t> ChatEchoLine(const std::vector<uint8_t>& request);

}  // namespace loopback
