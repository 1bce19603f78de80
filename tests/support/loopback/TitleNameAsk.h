// The loopback game server's user title: the player menu's title command on
// the other character (player action 10) is answered once with the ask to
// name a title for it (201 of kind 10); the name the client sends back
// (433) is taken (434 with the name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class TitleNameAsk {
 public:
  // The player menu's row of the title command.
  static constexpr uint32_t kMenuBit = 0x10000;

  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo,
                                           uint64_t qwOtherId);

  // Off (the tests' default) nothing is answered.
  bool m_bAnswer = false;
  bool m_bAsked = false;
  // The last name taken.
  std::u16string m_Named;
};

}  // namespace loopback
