// The loopback game server's loot lottery: after a battle of a party, one
// lottery for the sample item (its definition sent first, 238, then 259);
// the own choice (261) is echoed (262), the other member joins (262) and
// the higher number wins (260).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class LotteryAnswers {
 public:
  static constexpr uint32_t kItem = 9001;
  static constexpr uint16_t kChoice = 261;

  // The item's definition and the opening for the party.
  std::vector<std::vector<uint8_t>> Open(uint32_t dwParty);
  // The answers to a choice; none for a short one or an unknown lottery.
  std::vector<std::vector<uint8_t>> Choose(const std::vector<uint8_t>& request, uint64_t qwOtherId);

  bool m_bAnswer = false;

 private:
  uint32_t m_dwNumber = 0;  // the open lottery, 0: none
  uint32_t m_dwParty = 0;
  uint32_t m_dwNext = 1;
};

}  // namespace loopback
