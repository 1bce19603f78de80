// The loopback game server's answer to the own character's check of itself
// (198 naming the asking actor): a choice (212) of two answers, which the
// client shows in its select frame and answers with 213.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

constexpr uint32_t kSelfChoiceA = 0x2120;
constexpr uint32_t kSelfChoiceB = 0x2121;

// Message 212 for a self check (at least 48 bytes, 12 and 24 the same
// actor): 12 the actor, 20 the floor, 24 and 28 the reply values, then two
// choice records (171); empty for any other request.
std::vector<uint8_t> SelfCheckChoice(const std::vector<uint8_t>& request, uint32_t dwFloorId);

}  // namespace loopback
