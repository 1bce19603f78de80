// What the sample items look like on the figure: the robe is a dress part of
// the hero set, drawn in its own colour.
#pragma once

#include <cstdint>

namespace zorvtest {

constexpr uint32_t kSampleRobeDress = 4140;
constexpr uint32_t kSampleRobeColour = 0xFF3C6CB4;

}  // namespace zorvtest
