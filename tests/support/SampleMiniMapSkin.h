// The sample data's mini map skin, painted in code: the coordinate panel (a
// dark plate the white coordinates read on) and the red caption of a floor
// with a time limit, open and minimised, in "UI/minimap.bcv", cut from
// "UI/image/sample_minimap.tga".
#pragma once

#include <cstdint>
#include <string>

class ScratchFolder;

namespace zorvtest {

constexpr uint32_t kMiniMapPanel = 0xFF2C2620, kMiniMapRedCaption = 0xFFA02820;

void WriteMiniMapSkin(const ScratchFolder& folder, const std::string& relative);

}  // namespace zorvtest
