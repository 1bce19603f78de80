/*
 * Stacks one flat-coloured rectangle per table entry down a 256 x 256 atlas and records its source
 * rectangle as a skin row under the entry's name. Painting and recording share one running y, so
 * the skin file and the image agree.
 */
#include "SampleElementSkin.h"

#include "ArtCanvas.h"
#include "ScratchFolder.h"
#include "SkinFileWriter.h"

#include <cstdint>
#include <vector>

namespace zorvtest {

namespace {

constexpr char kAtlas[] = "UI\\image\\sample_element.tga";

struct Piece {
  const char* name;
  int w, h;
  uint32_t colour;
};

// One row each: the icons in the elements' own colours, then the gauge.
const Piece kPieces[] = {
    {"GW_IMG_ELMICON_WARTER", 16, 16, 0xFF3070E0}, {"GW_IMG_ELMICON_THUNDER", 16, 16, 0xFFE0D030},
    {"GW_IMG_ELMICON_FIRE", 16, 16, 0xFFE04020},   {"GW_IMG_ELMICON_ICE", 16, 16, 0xFFA0E0F0},
    {"GW_IMG_ELMICON_WIND", 16, 16, 0xFF60C060},   {"GW_IMG_ELMICON_EARTH", 16, 16, 0xFF906030},
    {"GW_IMG_ELMICON_LIGHT", 16, 16, 0xFFF8F0C0},  {"GW_IMG_ELMICON_DARK", 16, 16, 0xFF503060},
    {"GW_IMG_ELMGAUGE_BK", 168, 16, 0xFF403830},   {"GW_IMG_ELMGAUGE_MINUS", 8, 8, 0xFFE10000},
    {"GW_IMG_ELMGAUGE_PLUS", 8, 8, 0xFF006400},    {"GW_IMG_ELMGAUGE_M100", 18, 8, 0xFF806040},
    {"GW_IMG_ELMGAUGE_ZERO", 8, 8, 0xFF806040},    {"GW_IMG_ELMGAUGE_P100", 18, 8, 0xFF806040},
};

}  // namespace

void WriteElementSkin(const ScratchFolder& folder, const std::string& relative) {
  ArtCanvas atlas(256, 256);
  std::vector<SkinPartRow> rows;
  int y = 0;
  for (const Piece& piece : kPieces) {
    // FillRect takes the far corner while the row takes a width and height: the gauge background
    // starts at y = 8 * 16 = 128, is filled down to 144 and recorded as {0, 128, 168, 16}. The
    // last piece ends at 184 of 256.
    atlas.FillRect(0, y, piece.w, y + piece.h, piece.colour);
    rows.push_back(SkinPartRow{piece.name, kAtlas, {0, y, piece.w, piece.h}});
    y += piece.h;
  }
  folder.Write(relative + "/UI/elmstatus.bcv", BuildSkinFile(rows));
  folder.Write(relative + "/UI/image/sample_element.tga", atlas.Tga());
}

}  // namespace zorvtest
