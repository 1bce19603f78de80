// The sample data of the growth windows: the message texts of the player
// menu's transfer command and of the growth creator, and the growth meter's
// picture "UI/image/grow_00.tga" (the bar, a partly filled and a full cell).
#pragma once

#include "ScratchFolder.h"
#include "Sms2Writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvtest {

std::vector<Sms2Message> GrowthWindowMessages();

// The meter picture's colours, each painted over its image's rectangle and
// a one-texel rim.
constexpr uint32_t kGrowthBarColour = 0xFF6B5A3C;
constexpr uint32_t kGrowthPartColour = 0xFF3CA0E6;
constexpr uint32_t kGrowthFullColour = 0xFFE6C83C;
void WriteGrowthMeterImage(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
