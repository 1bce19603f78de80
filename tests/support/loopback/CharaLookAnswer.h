// The loopback game server's answer to a look request (241): message 242
// with the base look of each asked character it knows, the own character
// and the other one; others are left out.
#pragma once

#include <cstdint>
#include <vector>

namespace loopback {

struct t_KnownLook {
  uint64_t qwId = 0;
  uint32_t adwWords[6] = {};
};

// The other character's face: kind 1, sex 2, hair style 5, face size 1,
// eye style 1 and choker style 1 (bytes 12 to 17 of the words).
t_KnownLook OtherLook(uint64_t qwId);

// Message 242 for the request's bytes; empty for another type, a short
// request or one that asks for nobody known.
std::vector<uint8_t> CharaLookAnswer(const std::vector<uint8_t>& request, const std::vector<t_KnownLook>& known);

}  // namespace loopback
