// The loopback game server's growth creator: a check (396) is answered with
// the command answer that frees the client's request (103) and a result
// (403, success); a close (397) ends the visit (400). The open message
// (398) a creator NPC would send carries one master growth item.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

class GrowthAnswers {
 public:
  static bool IsGrowthRequest(uint16_t ushType) { return ushType == 396 || ushType == 397; }
  // The answers to the request; none for a short one.
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request) const;
  // 398 for the own character from the creator NPC.
  static std::vector<uint8_t> OpenMessage(uint64_t qwOwnId, uint64_t qwNpcId);

  // Off (the tests' default) the requests go unanswered.
  bool m_bAnswer = false;
};

}  // namespace loopback
