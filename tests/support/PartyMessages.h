// Party state messages (196) laid out by hand from their table: the head,
// the records appended in order, then the end record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

class PartyStateMessage {
 public:
  PartyStateMessage(uint32_t dwNumber, int16_t shCount, uint64_t qwLeader, const std::u16string& name = u"");
  // Experience, loot and follow modes, the rename flag and the change flags.
  PartyStateMessage& Modes(int8_t exp, int8_t loot, int8_t follow, uint8_t rename, uint8_t changes = 0);
  PartyStateMessage& Member(uint64_t qwId, const std::u16string& name, uint32_t dwArea, int32_t nRank);
  PartyStateMessage& Event(uint32_t dwEvent, uint64_t qwId, const std::u16string& name);
  PartyStateMessage& Quest(const std::u16string& title, const std::u16string& second, int32_t nCode,
                           uint32_t dwSeconds, uint8_t byRunning);
  PartyStateMessage& Companion(uint64_t qwId);
  PartyStateMessage& Raw(const std::vector<uint8_t>& bytes);
  // The whole message with its end record (4 zero bytes) unless bOpen.
  std::vector<uint8_t> Bytes(bool bOpen = false) const;

 private:
  std::vector<uint8_t> m_Head;
  std::vector<uint8_t> m_Run;
};

}  // namespace zorvtest
