// The sample title scene's moving pictures: "resource/ttlamd.pkd" (the five
// animations the built-in scene places) over their bank "resource/taki.bnd".
// Our own art painted in code: a waterfall on a crag, a faint rainbow, a gate
// with waving pennants, a small flock of birds and slow light rays.
#pragma once

#include <string>

class ScratchFolder;

namespace zorvtest {

// A box in an animation's own coordinates (its anchor at 0, 0), right and bottom exclusive.
struct TitleAnimBox {
  int left, top, right, bottom;
};

// The falling water of "taki.amd": opaque, moving down a whole pattern each loop.
constexpr TitleAnimBox kTakiStream{160, 80, 214, 620};
// The crag behind it, opaque.
constexpr TitleAnimBox kTakiRock{230, 300, 310, 560};
// The rainbow's band at its top: faint, the scene showing through.
constexpr TitleAnimBox kRainbowTop{236, 184, 276, 212};
// The gate's lintel in "mon.amd", opaque.
constexpr TitleAnimBox kMonLintel{20, 40, 236, 64};
// Steps of one loop: the water, the rainbow's shimmer, the pennants, the light rays, the birds' circle.
constexpr int kTakiLoop = 24, kRainbowLoop = 120, kMonLoop = 40, kIncidenceLoop = 240, kBirdsLoop = 360;

void WriteTitleAnims(const ScratchFolder& folder, const std::string& root);

}  // namespace zorvtest
