// UI texture files made by the tests: our own shapes in pure colours, which
// survive every texture format the UI loads with.
#pragma once

#include "ScratchFolder.h"

#include <win32.h>

#include <cstdint>
#include <string>

class CGWImageSrcManager;

namespace zorvtest {

// An 8 x 8 texture of four 4 x 4 quadrants.
struct QuadrantTexture {
  static constexpr int kSize = 8;
  static constexpr uint32_t kTopLeft = 0xFFFF0000;
  static constexpr uint32_t kTopRight = 0xFF00FF00;
  static constexpr uint32_t kBottomLeft = 0xFF0000FF;
  static constexpr uint32_t kBottomRight = 0xFFFFFFFF;

  static uint32_t Texel(int x, int y);
  static std::string Tga();
};

// The colour every texel of a UI image list piece has in the test set: its
// own for each id, exact in 5-bit channels (A1R5G5B5 keeps it).
uint32_t UiImageColour(uint32_t id);

// The top-left corner of test piece `id`'s 16 x 16 cell in "UI\image\test_pieces.tga" (ids below 176).
POINT TestPieceCorner(uint32_t id);

// Registers ids [first, last] as 16 x 16 pieces of "UI\image\test_pieces.tga",
// the texture of the pieces windows and controls keep in their own image
// sources (scroll-bar pieces, button faces, frame parts); the set paints ids 7-16, 37-55 and
// 144-165 each in UiImageColour(id).
void AddTestPieces(CGWImageSrcManager* src, uint32_t first, uint32_t last);

// Writes the UI textures below folder/relative ("UI/image/<name>.tga"): the
// quadrant texture, and every file the UI image list and the scroll bar's
// pieces name with each piece's rectangle (and a one-texel rim, for linear
// sampling) in UiImageColour(id), and the image fonts' textures with each
// glyph's character lettered in white in its box. `colour` gives each
// piece's colour by its id (the sample data paints some pieces its own way).
void WriteUiTextureSet(const ScratchFolder& folder, const std::string& relative,
                       uint32_t (*colour)(uint32_t id) = UiImageColour);

}  // namespace zorvtest
