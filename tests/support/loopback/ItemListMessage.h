// The item list message (107) as the local game server sends it.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

// The message around an item run (records 54 to 61 and the money), to the
// character on the floor.
std::vector<uint8_t> ItemListFor(uint64_t qwId, uint32_t dwFloorId, const std::vector<uint8_t>& run);

}  // namespace loopback
