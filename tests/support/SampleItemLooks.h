// What the sample items look like on the figure: the robe is a dress part of
// the hero set, drawn in its own colour; the sword is a weapon part of the
// set (layer 2), a steel blade held in the hand.
#pragma once

#include <cstdint>

namespace zorvtest {

constexpr uint32_t kSampleRobeDress = 4140;
constexpr uint32_t kSampleRobeColour = 0xFF3C6CB4;
constexpr uint32_t kSampleSwordPart = 4150;
constexpr uint32_t kSampleSwordBlade = 0xFFB8CCE4;

}  // namespace zorvtest
