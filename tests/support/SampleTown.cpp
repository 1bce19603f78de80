/*
 * Builds a small walled town as a field map: the grid of cells, the tables of tiles and objects
 * those cells point into, and one flat image per tile. The layout struct and the placement lists
 * say where things go, and small rules turn them into one value per cell. Cells name tiles and
 * objects by number, so the enums, the tables and the images must stay in step. WriteSampleTown
 * builds the three parts and hands them to the field map writer together.
 */
#include "SampleTown.h"

#include "ScratchFolder.h"

namespace zorvtest {

namespace {

using L = SampleTownLayout;

// Each value is also the tile's place in the mini colours, the tile table and the images, so a new
// kind goes before kTileCount and needs an entry in both colour arrays.
enum Tile : int32_t { kGrass, kRoad, kWater, kWaterGlint, kFloor, kWall, kDoor, kCrown, kTrunk, kTileCount };
// The order is that of file.objects in SampleTownMapi, since a layer cell holds one of these
// numbers.
enum Object : int32_t { kHouse, kWallAcross, kWallDown, kGate, kTree };
enum Flags : uint16_t { kBlocks = 1, kOpens = 2 };
enum Area : int32_t { kShore = 0x01, kRoadArea = 0x10, kPondArea = 0x20 };

// Where the objects stand (their layer cells).
struct Placed {
  Object object;
  int32_t x, y;
};
// A layer cell holds one object, so a second entry for the same cell would replace the first.
const Placed kPlaced[] = {
    {kWallDown, 0, 0},     {kWallDown, 0, 6},     {kWallDown, 0, 12},   {kWallDown, 23, 0},
    {kWallDown, 23, 6},    {kWallDown, 23, 12},   {kWallAcross, 1, 0},  {kWallAcross, 7, 0},
    {kWallAcross, 13, 0},  {kWallAcross, 19, 0},  {kWallAcross, 1, 15}, {kWallAcross, 7, 15},
    {kWallAcross, 13, 15}, {kWallAcross, 19, 15}, {kGate, 12, 0},       {kGate, 12, 15},
    {kGate, 0, 8},         {kGate, 23, 8},        {kHouse, 5, 6},       {kHouse, 18, 6},
    {kHouse, 18, 13},      {kTree, 9, 3},         {kTree, 15, 11},      {kTree, 9, 12},
};
// Cells blocked by the map's own attributes.
const std::pair<int32_t, int32_t> kRocks[] = {{8, 10}, {8, 11}};

bool IsRoad(int32_t x, int32_t y) {
  return y == L::kRoadRow || x == L::kRoadColumn;
}

bool IsPond(int32_t x, int32_t y) {
  return x >= L::kPondLeft && x <= L::kPondRight && y >= L::kPondTop && y <= L::kPondBottom;
}

// The ring one cell wide round the pond, corners included: x 1 to 7 and y 10 to 15, less the
// pond's own x 2 to 6 and y 11 to 14.
bool IsShore(int32_t x, int32_t y) {
  return !IsPond(x, y) && x >= L::kPondLeft - 1 && x <= L::kPondRight + 1 && y >= L::kPondTop - 1 &&
         y <= L::kPondBottom + 1;
}

// A block of the whole town from a rule per cell.
template <class Rule>
MapdBlock TownBlock(uint32_t id, Rule rule) {
  MapdBlock block = MapdGridBlock(id, L::kWidth, L::kHeight, 0);
  // Cells run row by row: (12, 8) lands at 8 * 24 + 12 = 204.
  for (int32_t y = 0; y < L::kHeight; ++y)
    for (int32_t x = 0; x < L::kWidth; ++x) block.cells[y * L::kWidth + x] = rule(x, y);
  return block;
}

MapiPart Filled(int32_t type, int32_t width, int32_t height, int16_t anchorX, int16_t anchorY,
                MapiPartCell cell) {
  return {type, width, height, anchorX, anchorY, std::vector<MapiPartCell>(size_t(width * height), cell)};
}

// Walls round a floor, the door in the middle of the front wall; the house
// stands in its door's cell, its roof shades the back wall and the row behind.
MapiObject House() {
  MapiPart base{0, 5, 4, 2, 3, {}};
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 5; ++c) {
      const bool edge = r == 0 || r == 3 || c == 0 || c == 4;
      MapiPartCell cell{edge ? kWall : kFloor, uint16_t(edge ? kBlocks : 0), 0, 0xFF, 0, r};
      // The door lies on the edge, so it must replace the wall cell just made, or kBlocks would
      // stay on it.
      if (r == 3 && c == 2) cell = {kDoor, kOpens, 0, 0xFF, 0, r};
      base.cells.push_back(cell);
    }
  }
  // The box spans both parts, right and bottom exclusive: the walls take rows -3 to 0 about the
  // door, the roof rows -4 and -3. The house at (5, 6) thus covers x 3 to 7 and y 2 to 6.
  return {-2, -4, 3, 1, {base, Filled(1, 5, 2, 2, 4, {kCrown, 0, 0x7, 0xC0, 0, 0})}};
}

}  // namespace

MapdFile SampleTownMapd() {
  MapdFile file;
  file.gridWidth = L::kWidth;
  file.gridHeight = L::kHeight;
  MapdBlock ground = TownBlock(0, [](int32_t x, int32_t y) {
    return IsPond(x, y) ? kWater : IsRoad(x, y) ? kRoad : kGrass;
  });
  ground.flags = 2;
  // -1 leaves a cell without a tile, so the moving surface lies over the pond alone.
  MapdBlock surface = TownBlock(3, [](int32_t x, int32_t y) { return IsPond(x, y) ? kWaterGlint : -1; });
  surface.flags = 4;
  surface.speedX = 8.0f;
  surface.speedY = 4.0f;
  // Empty cells have to be -1 here, since 0 is kHouse.
  MapdBlock objects = MapdGridBlock(1, L::kWidth, L::kHeight, -1);
  for (const Placed& p : kPlaced) objects.cells[p.y * L::kWidth + p.x] = p.object;
  file.layers = {ground, surface, objects};
  MapdBlock attributes = MapdGridBlock(2, L::kWidth, L::kHeight, 0);
  for (auto [x, y] : kRocks) attributes.cells[y * L::kWidth + x] = 1;
  file.chunks = {
      attributes,
      TownBlock(4,
                [](int32_t x, int32_t y) {
                  return IsPond(x, y) ? kPondArea : IsShore(x, y) ? kShore : IsRoad(x, y) ? kRoadArea : 0;
                }),
      TownBlock(1100, [](int32_t x, int32_t y) { return x == 4 && y == 12   ? 1
                                                        : x == 12 && y == 8 ? 2
                                                                            : 0; }),
      TownBlock(1200, [](int32_t x, int32_t y) { return IsPond(x, y)   ? 2
                                                        : IsRoad(x, y) ? 1
                                                                       : 0; }),
  };
  return file;
}

MapiFile SampleTownMapi() {
  MapiFile file;
  file.bandWidth = 16;
  const uint16_t mini[kTileCount] = {0x83E0, 0xD6A0, 0x801F, 0x821F, 0xC210, 0xA529, 0xB0A0, 0x8200, 0xA0E0};
  for (int32_t t = 0; t < kTileCount; ++t) {
    const bool water = t == kWater || t == kWaterGlint;
    file.tiles.push_back({t, 0, 0, mini[t], t == kWater ? 0 : -1, uint8_t(water ? kBlocks : 0),
                          uint8_t(t == kWaterGlint ? 0x80 : 0xFF), uint8_t(t == kWaterGlint ? 1 : 0)});
  }
  file.anims = {{1000, {{kWater, 0}, {kWaterGlint, 500}}}};
  // Listed in the order of Object. Of the tree only the trunk blocks: for the one at (9, 3) the
  // crown covers x 8 to 10 and y 1 to 2 without kBlocks.
  file.objects = {
      House(),
      {0, 0, 6, 1, {Filled(0, 6, 1, 0, 0, {kWall, kBlocks})}},
      {0, 0, 1, 6, {Filled(0, 1, 6, 0, 0, {kWall, kBlocks})}},
      {0, 0, 1, 1, {Filled(0, 1, 1, 0, 0, {kDoor, kOpens})}},
      {-1,
       -2,
       2,
       1,
       {Filled(0, 1, 1, 0, 0, {kTrunk, kBlocks}), Filled(1, 3, 2, 1, 2, {kCrown, 0, 0x2, 0xC0})}},
  };
  return file;
}

std::vector<BnkdImage> SampleTownImages() {
  const uint32_t colours[kTileCount] = {0xFF3C8C32, 0xFFB4A078, 0xFF2850C8, 0xFF5A8CF0, 0xFF8C8C82,
                                        0xFF5A5046, 0xFF8C5A28, 0xFF1E6414, 0xFF503C1E};
  std::vector<BnkdImage> images;
  for (int32_t t = 0; t < kTileCount; ++t)
    images.push_back(BnkdSolid("tile" + std::to_string(t), 64, 32, colours[t]));
  return images;
}

void WriteSampleTown(const ScratchFolder& folder, const std::string& root) {
  WriteFieldMapFiles(folder, root + "/map/town", SampleTownMapd(), SampleTownMapi(), SampleTownImages());
}

}  // namespace zorvtest
