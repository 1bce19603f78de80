// The sample world's target marks: "resource/targetmark_amd.pkd" with the six
// mark animations target6.amd ... target11.amd (each one looping cell, a
// ring centred on its point) and their bank "resource/target_a.bnd"; the
// first is the battle walk's ground marker.
#pragma once

#include "ScratchFolder.h"

#include <cstdint>
#include <string>

namespace zorvtest {

// The ring's side, and its colour (the same in every mark).
constexpr uint16_t kTargetMarkSide = 32;
constexpr uint32_t kTargetMarkColour = 0xFFFFD040;

void WriteSampleBattleMarks(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
