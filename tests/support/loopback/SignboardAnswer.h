// The loopback game server's answer to the signboard request (243): the
// signboard (244) with the request's flag, serial number and text, for the
// own character.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

constexpr uint16_t kSignboardRequest = 243;

// Nothing for a request shorter than its 68 bytes.
std::vector<uint8_t> SignboardAnswer(const std::vector<uint8_t>& request);

}  // namespace loopback
