// The loopback game server's party ranks: the rank data request (192) is
// answered with every member of the party and the leader's edit flag (193),
// the new ranks (194) with success (195).
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

class PartyRankAnswers {
 public:
  static bool IsRankRequest(uint16_t ushType) { return ushType == 192 || ushType == 194; }
  // None for a short request; the members are the party's in order.
  static std::vector<uint8_t> Answer(const std::vector<uint8_t>& request,
                                     const std::vector<uint64_t>& members);

  bool m_bAnswer = false;
};

}  // namespace loopback
