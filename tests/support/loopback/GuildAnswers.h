// The loopback game server's circle: a request for the data of any circle
// (384) is answered with that circle led by the own character with the
// other character as a member (383); founding (379) succeeds with the name
// asked for (380).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// The answer to a circle request; empty for another type or a short one.
// The circle answered is the sample circle unless named.
std::vector<uint8_t> GuildAnswer(const std::vector<uint8_t>& request, const std::u16string& ownName,
                                 uint64_t qwOtherId, const std::u16string& otherName,
                                 const std::u16string& circleName = u"見本サークル");

}  // namespace loopback
