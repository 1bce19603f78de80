// The UI command answer (103) the loopback game server sends for a UI
// request: the request's number, its change records, the run's end.
#pragma once

#include "loopback/LoopbackMasterServer.h"
#include "loopback/RecordAppend.h"

#include <Net_LeBytes.h>

#include <cstdint>
#include <vector>

namespace loopback {

constexpr uint16_t kCommandAnswer = 103;
constexpr size_t kCommandRecordsAt = 36;

// The answer's head for a request of at least 16 bytes, before its records.
inline std::vector<uint8_t> BeginCommandAnswer(const std::vector<uint8_t>& request, uint32_t dwMsgNo) {
  std::vector<uint8_t> answer = GameAnswer(kCommandAnswer, kCommandRecordsAt, dwMsgNo);
  qvk::NPutLE32(&answer[12], qvk::NGetLE32(&request[12]));
  return answer;
}

// Ends the records and writes the message's size.
inline std::vector<uint8_t> EndCommandAnswer(std::vector<uint8_t> answer) {
  AppendRecord(answer, 0, 4);
  qvk::NPutLE16(&answer[3], static_cast<uint16_t>(answer.size()));
  return answer;
}

// A shortcut set record (82): bar page and slot, kind, the id at the kind's offset.
inline void AppendShortcutSet(std::vector<uint8_t>& out, uint32_t dwKey, uint32_t dwKind, size_t uValueAt,
                              uint32_t dwValue) {
  uint8_t* r = AppendRecord(out, 82, 48);
  qvk::NPutLE32(r + 4, dwKey >> 16);
  qvk::NPutLE32(r + 8, dwKey & 0xFFFF);
  qvk::NPutLE32(r + 12, dwKind);
  qvk::NPutLE32(r + uValueAt, dwValue);
}

}  // namespace loopback
