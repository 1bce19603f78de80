// The files of the characters' field effects and of the balloon frames, for
// tests and the sample data: the footprint package (a ripple and the sand and
// snow footprints of eight directions, each one image 0 of its bank shown
// for kFootprintFrames frames) with its three banks, the balloon frame image
// whose ten parts are solid blocks of the colours below, the page-turn
// sign's bank and animation, and the characters' shadow images.
#pragma once

#include "ScratchFolder.h"

#include <cstdint>
#include <string>

namespace zorvtest {

constexpr int32_t kFootprintFrames = 10;
// The footprint banks' images: ripple, sand, snow.
constexpr uint32_t kRippleColour = 0xFF00FFFF, kSandColour = 0xFFFFFF00, kSnowColour = 0xFFFFFFFF;
// The colours of the frame image's parts, in the order top-left, left,
// bottom-left, top, top-right, centre, right, bottom, bottom-right, tail;
// each exact in 5 bits a channel.
constexpr uint32_t kBalloonPartColours[10] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                                              0xFFFFFFFF, 0xFFFF00FF, 0xFF840000, 0xFF008400, 0xFF000084};
// The page-turn sign's image.
constexpr uint32_t kPageSignColour = 0xFF848484;

// Every shadow image is solid in this colour (drawn at a quarter's alpha).
constexpr uint32_t kShadowImageColour = 0xFF000000;

void WriteFootprintFiles(const ScratchFolder& folder, const std::string& root);
// "resource/shadow.bnd" with its four images, powers of two on each side.
void WriteShadowFiles(const ScratchFolder& folder, const std::string& root);
void WriteBalloonFrameFiles(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
