// The townsfolk that stand in one place (the shopkeeper, banker, pedlar and
// growth creator) are heard of again every few seconds: a client fades out a
// near actor that stands still and is not heard of for 30 s, so without it
// they vanish half a minute into play.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

class StandingPresence {
 public:
  static constexpr uint32_t kPeriodMs = 10000;

  // Keeps the uid of an appearance (message 59) and hands the message back.
  const std::vector<uint8_t>& Note(const std::vector<uint8_t>& appear);
  // At `now` (ms), once every period after the first call: message 64
  // addressed to the own character with a show record (149) per kept uid;
  // otherwise, and with none kept, empty.
  std::vector<uint8_t> Due(uint32_t now, uint64_t qwOwnId, uint32_t dwFloorId);

 private:
  std::vector<uint64_t> m_Uids;
  uint32_t m_dwDue = 0;
  bool m_bStarted = false;
};

}  // namespace loopback
