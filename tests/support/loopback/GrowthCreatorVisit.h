// The loopback game server's growth creator: a creator stands south-west of
// the own character; a check (198) of it ends the check (199 of kind 0) and
// opens a visit (398 with the sample growth item). The visit's check and
// close requests are the growth answers' (396, 397).
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

class GrowthCreatorVisit {
 public:
  static constexpr uint64_t kCreatorId = 0x3000000104ull;

  // Message 59 of the creator near the cell; none while off.
  std::vector<std::vector<uint8_t>> Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2]) const;
  // For a check of the creator: the check's end, then the open message;
  // none for any other check or while off.
  std::vector<std::vector<uint8_t>> OpenFor(const std::vector<uint8_t>& check, uint32_t dwFloorId) const;

  // Off (the tests' default) the creator stays away.
  bool m_bAnswer = false;
};

}  // namespace loopback
