// The sample character's techniques as the loopback game server sends them
// with the floor connect: a field technique, two battle techniques (one of
// them two deck slots wide) and the three battle commands, as a run of
// records 92 to 96 without the run's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopback {

constexpr uint32_t kSampleFieldTech = 2001;
constexpr uint32_t kSampleBattleTech1 = 3001;
constexpr uint32_t kSampleBattleTech2 = 3002;

std::vector<uint8_t> SampleTechniqueRecords();

}  // namespace loopback
