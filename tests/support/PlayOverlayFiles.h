// The data files the play screen's overlays read by name, made with the
// format writers: the status icon animations and their bank, the notice
// banner, the screen-shot strip, the target marker's bank; and sample texts
// of the messages they show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Sms2Writer.h"

class ScratchFolder;

namespace zorvtest {

// resource/buffamd.pkd holds "icon_NN.amd" for every animation of the status
// icon tables: one 60-frame cell showing image NN of resource/battleeff.bnd
// with its top-left corner at the anchor. Images 40 and 41 (the overlays) are
// 4 x 4 and lie 8 pixels right of the anchor, 42 (the extra) 4 x 4 and 8
// pixels below it, every other image is 8 x 8 at the anchor.
uint32_t StatusAnimColor(int nNumber);
void WriteStatusIconFiles(const ScratchFolder& folder, const std::string& root);

// Banner pieces of "text_01.amd" (frames 0, 1, 2) in resource/battlefont_amd.pkd
// over resource/help.bnd: 32, 176 and 32 pixels wide, 40 high, top-left at
// the anchor (corners of images 32, 256 and 32 wide, 64 high).
constexpr uint32_t kBannerLeftColor = 0xFFC03030, kBannerMiddleColor = 0xFF30C030,
                   kBannerRightColor = 0xFF3030C0;
// The screen-shot strip: "copyright.tga" of resource/ttlbe.bnd and the
// fallback file title/tex/copyright.tga, each 1024 x 64 of one colour (the
// strip shows its left 800).
constexpr uint32_t kStripColor = 0xFFE0C040, kFallbackStripColor = 0xFF40C0E0;
// Image 0 of resource/icom.bnd: 64 x 256, the marker piece (12, 112)-(36, 142)
// in its own colour.
constexpr uint32_t kMarkerColor = 0xFFF0F020, kMarkerImageColor = 0xFF202020;

// "nowloading.tga" of resource/nowloading.bnd, the play-in's loading
// picture: 256 x 128 of one colour.
constexpr uint32_t kLoadingColor = 0xFF8040C0;
constexpr uint16_t kLoadingWidth = 256, kLoadingHeight = 128;

void WriteNoticeBannerFiles(const ScratchFolder& folder, const std::string& root);
void WriteLoadingPictureFile(const ScratchFolder& folder, const std::string& root);
void WriteScreenShotStripFiles(const ScratchFolder& folder, const std::string& root);
void WriteTargetMarkerFile(const ScratchFolder& folder, const std::string& root);
// All of the above but the status icon files (written with the static data).
void WritePlayOverlayFiles(const ScratchFolder& folder, const std::string& root);

// Texts of the status effects (3088-3180), the play-time notices (6900-6910)
// and the battle invitations (9600, 9601, 9700-9707).
std::vector<Sms2Message> PlayOverlayMessages();

}  // namespace zorvtest
