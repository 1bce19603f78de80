// The loopback game server's answer to a character-information request
// (315) about the other character: message 316 with the flags asked for.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

// Empty for another type, a short request or another character.
std::vector<uint8_t> CharaInfoAnswer(const std::vector<uint8_t>& request, uint64_t qwOtherId);

}  // namespace loopback
