/*
 * Paints one 64 x 32 picture per town tile kind and a cursor arrow, and packs them into bank
 * files. The tile painters share a pattern: a base colour, shapes placed by fixed steps or by
 * Hash, and in most of them a noise pass last, so that the grain covers the shapes too.
 * WriteFieldArt swaps the results into the town's image list by position, keeping each image's
 * name, then has the cursor files written.
 */
#include "SampleFieldArt.h"

#include "AnmdWriter.h"
#include "ArtCanvas.h"
#include "PkdfWriter.h"
#include "PlayOverlayFiles.h"
#include "SampleTown.h"
#include "ScratchFolder.h"

#include <functional>

namespace zorvtest {

namespace {

constexpr int kTileW = 64, kTileH = 32;

// Scatters small consecutive numbers over 32 bits, relying on unsigned wrap-around. It keeps no
// state, so the same seeds give the same picture on every run; an input of 0 gives 0.
uint32_t Hash(uint32_t n) {
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  return n ^ (n >> 16);
}

// A tile's base: its colour with fine noise.
ArtCanvas Ground(uint32_t colour, float noise, uint32_t seed) {
  ArtCanvas tile(kTileW, kTileH, colour);
  tile.Noise(0, 0, kTileW, kTileH, noise, seed);
  return tile;
}

ArtCanvas Grass() {
  ArtCanvas tile = Ground(0xFF3C8C32, 0.10f, 1);
  for (uint32_t i = 0; i < 40; ++i) {
    const int x = int(Hash(i) % kTileW), y = int(Hash(i + 99) % kTileH);
    const uint32_t blade = i % 3 == 0 ? 0xFF6CBC4A : 0xFF2A6A22;
    // Each blade rises 3 pixels and leans by -1, 0 or 1, since the hash modulo 3 has 1 taken off.
    tile.Line(float(x), float(y), float(x + int(Hash(i + 7) % 3) - 1), float(y - 3), 1.0f, blade);
  }
  return tile;
}

// Cobbles in rows, each shaded lighter on top, in dark mortar.
ArtCanvas Road() {
  ArtCanvas tile(kTileW, kTileH, 0xFF6E5E46);
  for (int row = 0; row < 4; ++row)
    for (int column = -1; column < 5; ++column) {
      // Odd rows are shifted by half a cobble. Starting at column -1 fills the left edge: in row 1
      // its centre is x = -16 + 8 + 8 = 0, and column 3 has its centre at 64, so half a cobble
      // shows at each side and the two meet when tiles repeat.
      const float x = column * 16.0f + (row % 2) * 8.0f + 8.0f, y = row * 8.0f + 4.0f;
      // Adding 8 keeps the seed from going below zero at row 0, column -1, where it is 7. The
      // shade runs from 0.90 to 1.09.
      const uint32_t stone = ArtShade(0xFFB4A078, 0.9f + float(Hash(uint32_t(row * 8 + column + 8)) % 20) / 100.0f);
      tile.FillEllipse(x, y, 7.0f, 3.4f, stone);
      tile.FillEllipse(x - 1.0f, y - 1.2f, 4.5f, 1.6f, ArtShade(stone, 1.15f));
    }
  tile.Noise(0, 0, kTileW, kTileH, 0.06f, 2);
  return tile;
}

ArtCanvas Water(uint32_t colour, uint32_t crest, uint32_t seed) {
  ArtCanvas tile(kTileW, kTileH, colour);
  tile.VerticalGradient(0, 0, kTileW, kTileH, ArtShade(colour, 1.1f), ArtShade(colour, 0.9f));
  for (int i = 0; i < 5; ++i) {
    // The modulo brings the fifth crest back up into the tile: the rows are 4, 11, 18, 25 and then
    // 6 instead of 32.
    const float x = float(Hash(seed + i) % kTileW), y = float(4 + (i * 7) % 26);
    tile.Line(x - 6, y + 1, x, y - 1, 1.2f, crest);
    tile.Line(x, y - 1, x + 6, y + 1, 1.2f, crest);
  }
  return tile;
}

// Planks along the tile with their joints and grain.
ArtCanvas Floor() {
  ArtCanvas tile(kTileW, kTileH, 0xFF9A7A52);
  for (int plank = 0; plank < 4; ++plank) {
    const int y = plank * 8;
    tile.FillRect(0, y, kTileW, y + 8, ArtShade(0xFF9A7A52, 0.9f + 0.07f * float(plank % 3)));
    tile.FillRect(0, y + 7, kTileW, y + 8, 0xFF5A4028);
    // The steps of 23 stagger the joints: x = 0, 23, 46, and 69 wrapped to 5.
    tile.FillRect((plank * 23) % kTileW, y, (plank * 23) % kTileW + 1, y + 7, 0xFF5A4028);
  }
  tile.Noise(0, 0, kTileW, kTileH, 0.08f, 4);
  return tile;
}

// Stone blocks lit from above: a light top edge, a dark lower edge.
ArtCanvas Wall() {
  ArtCanvas tile(kTileW, kTileH, 0xFF3A342C);
  for (int row = 0; row < 4; ++row)
    for (int column = -1; column < 4; ++column) {
      // Blocks are 20 apart and 18 wide, which leaves 2 pixels of mortar between them; odd rows
      // shift by half a block.
      const int x = column * 20 + (row % 2) * 10, y = row * 8;
      const uint32_t stone = ArtShade(0xFF8A8070, 0.85f + float(Hash(uint32_t(row * 5 + column + 5)) % 25) / 100.0f);
      tile.FillRect(x + 1, y + 1, x + 19, y + 7, stone);
      tile.FillRect(x + 1, y + 1, x + 19, y + 2, ArtShade(stone, 1.25f));
      tile.FillRect(x + 1, y + 6, x + 19, y + 7, ArtShade(stone, 0.7f));
    }
  tile.Noise(0, 0, kTileW, kTileH, 0.06f, 5);
  return tile;
}

ArtCanvas Door() {
  // Starting from the finished wall tile makes the stone around the doorway match its neighbours.
  ArtCanvas tile = Wall();
  tile.FillRect(18, 0, 46, kTileH, 0xFF2A1A0E);
  for (int board = 0; board < 4; ++board)
    tile.FillRect(20 + board * 6, 1, 25 + board * 6, kTileH, ArtShade(0xFF8C5A28, 0.9f + 0.06f * float(board % 2)));
  tile.FillRect(20, 10, 44, 12, 0xFF4A3018);
  tile.FillEllipse(40, 20, 1.6f, 1.6f, 0xFFE0C060);
  return tile;
}

// Leaves in clusters, lit from the upper left.
ArtCanvas Crown() {
  ArtCanvas tile(kTileW, kTileH, 0xFF1E5414);
  for (uint32_t i = 0; i < 26; ++i) {
    const float x = float(Hash(i + 300) % kTileW), y = float(Hash(i + 400) % kTileH);
    tile.FillEllipse(x, y, 5.0f, 3.5f, 0xFF2A6E1E);
    tile.FillEllipse(x - 1.5f, y - 1.2f, 2.6f, 1.8f, 0xFF4E9A34);
  }
  tile.Noise(0, 0, kTileW, kTileH, 0.08f, 6);
  return tile;
}

ArtCanvas Trunk() {
  ArtCanvas tile(kTileW, kTileH, 0xFF503C1E);
  tile.FillRect(0, 0, 16, kTileH, 0xFF6A5230);
  // Drawn after the lighter strip so that the furrows, from x = 4 to 60, cross it as well.
  for (int x = 4; x < kTileW; x += 7) tile.FillRect(x, 0, x + 1, kTileH, 0xFF32240E);
  tile.Noise(0, 0, kTileW, kTileH, 0.12f, 7);
  return tile;
}

// A white arrow with a black outline and a soft shadow, its tip at (0, 0).
ArtCanvas Arrow() {
  ArtCanvas arrow(24, 32);
  // The outline starts at 1 and not 0 to leave a pixel for the black line around it.
  const std::vector<std::pair<float, float>> shape{{1, 1}, {1, 19}, {5.5f, 15}, {8.5f, 22}, {11.5f, 20.5f},
                                                   {8.5f, 14}, {14, 14}};
  std::vector<std::pair<float, float>> shadow;
  for (auto [x, y] : shape) shadow.push_back({x + 2, y + 2});
  arrow.FillPolygon(shadow, 0x50000000);
  // The body gets its own canvas because Outline on the shared one would take in the shadow as
  // well.
  ArtCanvas body(24, 32);
  body.FillPolygon(shape, 0xFFFFFFFF);
  body.Outline(0xFF000000);
  arrow.Paste(body, 0, 0);
  return arrow;
}

void WriteCursorArt(const ScratchFolder& folder, const std::string& root) {
  ArtCanvas icom(64, 256, kMarkerImageColor);
  icom.FillRect(12, 112, 36, 142, kMarkerColor);
  const ArtCanvas arrow = Arrow();
  // Clears one pixel more than the arrow's 24 x 32, so no marker colour borders it on the right or
  // below. The marker rectangle starts at row 112 and is not touched.
  icom.Clear(0, 0, arrow.Width() + 1, arrow.Height() + 1);
  icom.Paste(arrow, 0, 0);
  folder.Write(root + "/resource/icom.bnd", BuildBnkd({icom.Bank("icom")}));
  // The part is placed by its centre: half its size right and down puts the tip on the pointer.
  const std::string normal =
      BuildAnmdImage({{0, 0, {AnmdImagePart(12, 16, 0, 0, 24, 32, 0)}}}, {{60, {{60, {{0, 0}}}}}});
  folder.Write(root + "/resource/cursor_amd.pkd", BuildPkdf({{"normal.amd", normal}}));
}

}  // namespace

void WriteFieldArt(const ScratchFolder& folder, const std::string& root) {
  // In the order of the town's tile kinds.
  const std::function<ArtCanvas()> painters[] = {
      Grass, Road, [] { return Water(0xFF2850C8, 0xFF7AA0F0, 10); }, [] { return Water(0xFF5A8CF0, 0xFFE0F0FF, 20); },
      Floor, Wall, Door, Crown, Trunk};
  std::vector<BnkdImage> images = SampleTownImages();
  // Stops at the shorter of the two lists: images beyond the nine painters keep the picture they
  // came with. A new tile kind needs its painter at the same index.
  for (size_t i = 0; i < images.size() && i < std::size(painters); ++i) images[i] = painters[i]().Bank(images[i].name);
  folder.Write(root + "/map/town.bnd", BuildBnkd(images));
  WriteCursorArt(folder, root);
}

}  // namespace zorvtest
