// The loopback game server's answer to the macro run request (92): the run
// answer (93) accepting it, naming the macro, so the client runs its lines.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

class MacroAnswers {
 public:
  static constexpr uint16_t kRunRequest = 92;

  // Nothing for a request shorter than its 44 bytes.
  std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, uint32_t dwMsgNo);

  // Off (the tests' default) leaves request 92 to the tests.
  bool m_bAnswer = false;

 private:
  uint32_t m_dwAnswerNo = 0;
};

}  // namespace loopback
