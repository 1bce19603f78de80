// Writes emote balloon list files: the entry count, then {key, offset of
// the name} per entry, then the names, each ended by a zero byte.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorvtest {

std::string BuildEmoteBalloonList(const std::vector<std::pair<int32_t, std::string>>& entries);

}  // namespace zorvtest
