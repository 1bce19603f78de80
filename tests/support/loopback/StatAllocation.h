// The loopback game server's own status words: the points granted for
// allocation and the seven base stats, put into the own character's status
// at the floor connect, and the stat allocation (226) answered with the
// UI command answer (103) and the new status (message 178, record 106);
// healing raises the HP in the same status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopback {

class StatAllocation {
 public:
  static constexpr size_t kWords = 114;
  static constexpr uint16_t kRequest = 226;

  StatAllocation();
  // Into a status block of 114 words (the floor connect's own record);
  // words already there but those of the stats stay, and are kept for
  // the status the answer sends.
  void Fill(uint8_t* pStatus);
  // A short request or more points than granted: the answer alone with
  // its result -1, nothing spent.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwFloorId);
  // HP (status word 2) raised by the amount, at most to its maximum (word
  // 42), and the new status (178) of the own character.
  std::vector<uint8_t> Heal(uint32_t dwAmount, uint64_t qwOwnId, uint32_t dwFloorId);

  // The level the next floor connect puts into the status (word 0).
  void SetLevel(uint32_t dwLevel);

  // Off (the tests' default) leaves request 226 to the tests.
  bool m_bAnswer = false;

 private:
  std::vector<uint8_t> StateMessage(uint64_t qwOwnId, uint32_t dwFloorId) const;
  uint32_t m_adwWords[kWords] = {};
};

}  // namespace loopback
