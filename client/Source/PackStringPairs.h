// The body of the help page requests: u32 pair count, then for each pair
// u32 name length + 1, the name's bytes and a 0, u32 value length + 1, the
// value's bytes and a 0 (8-bit texts as held, little-endian counts).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

void PackStringPairs(std::vector<uint8_t>& out,
                     const std::vector<std::pair<std::string, std::string>>& pairs);
