// The loopback game server's player search: a search (247) whose name is
// empty or the walker's, and whose level range takes level 12, finds the
// walker; any other finds nothing (248, error code 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class SearchAnswers {
 public:
  static constexpr uint16_t kRequest = 247;
  static constexpr uint16_t kWalkerLevel = 12;
  // None for a short request.
  static std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, const std::u16string& walkerName);

  bool m_bAnswer = false;
};

}  // namespace loopback
