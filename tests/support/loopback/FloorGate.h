// The loopback game server's gate and time limit of the sample floor: a gate
// character (record 46) stands on the east road inside the town's wall, and
// once the first data is answered the floor's time limit (347) starts, an
// hour from then, shown. The floor record says the floor has a time limit.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

namespace loopback {

class FloorGate {
 public:
  static constexpr uint64_t kGateId = 0x3000000106ull;
  static constexpr int16_t kCellsEast = 20;
  // The floor record's flag of a floor with a time limit.
  static constexpr uint32_t kTimeLimitFlag = 0x40000000u;
  static constexpr uint32_t kLimitSeconds = 3600;

  // Message 59 of the gate, then the time limit from now; none while off.
  std::vector<std::vector<uint8_t>> Appear(uint32_t dwFloorId, const int16_t (&ashCell)[2], std::time_t now) const;

  // Off (the tests' default) the floor has neither.
  bool m_bAnswer = false;
};

}  // namespace loopback
