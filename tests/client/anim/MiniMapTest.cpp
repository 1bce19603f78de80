#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CFieldMapCl.h"
#include "CFieldMiniMap.h"
#include "CGameInterfaceCl.h"
#include "FieldMapFiles.h"
#include "SprAnimFixture.h"

#include <DX9_CNDxStdTexture.h>
#include <layer/clock.h>

namespace {

using namespace zorvtest;

constexpr uint16_t kBlue = 0x801F, kSeeThrough = 0x7FFF, kBlack = 0x8000;

// Tiles: 0 blue, 1 without its alpha bit, 2 empty (no image), 3 opaque black.
MapiFile Tiles() {
  MapiFile file;
  const std::pair<int32_t, uint16_t> records[] = {{1, kBlue}, {2, kSeeThrough}, {-1, kBlue}, {3, kBlack}};
  for (auto [image, colour] : records) file.tiles.push_back({image, 0, 0, colour});
  return file;
}

// 10 x 10 cells of 64 x 64: 10.24 rounds up to an 11 x 11 mini map in 16 x 16.
void WriteSmallMap(const ScratchFolder& folder) {
  MapdFile mapd;
  mapd.cellWidth = mapd.cellHeight = 64;
  mapd.gridWidth = mapd.gridHeight = 10;
  MapdBlock tiles = MapdGridBlock(0, 10, 10, -1);
  tiles.cells[3 * 10 + 2] = 0;
  tiles.cells[4 * 10 + 4] = 1;
  tiles.cells[5 * 10 + 5] = 2;
  tiles.cells[6 * 10 + 6] = 3;
  MapdBlock objects = MapdGridBlock(1, 10, 10, -1);
  objects.cells[1 * 10 + 8] = 0;
  objects.cells[8 * 10 + 0] = 1;
  mapd.layers = {tiles, objects};
  MapiFile mapi = Tiles();
  // Object 0 lays blue then black from its cell; object 1's overlay part and
  // its part reaching left of the map draw nothing.
  mapi.objects.push_back({0, 0, 2, 1, {{0, 2, 1, 0, 0, {{0}, {3}}}}});
  mapi.objects.push_back({0, 0, 1, 1, {{1, 1, 1, 0, 0, {{0}}}, {0, 1, 1, 1, 0, {{0}}}}});
  WriteFieldMapFiles(folder, "data/map/small", mapd, mapi);
}

class MiniMapTest : public SprAnimFixture {
 protected:
  void SetUp() override {
    SprAnimFixture::SetUp();
    game.m_pFileSys = fileSys.get();
    game.m_pImageBankMap = &banks;
    SetGameInterface(&game);
    layer::UseTestClock(true);
    shared.Create(fileSys.get());
  }
  void ReleaseUsers() override {
    minimap = {};
    map.Clear();
    shared.Destroy();
    SetGameInterface(nullptr);
    game.m_pFileSys = nullptr;
    game.m_pImageBankMap = nullptr;
    layer::UseTestClock(false);
  }
  // The painted texture's texels, row by row.
  std::vector<uint16_t> Texels() {
    std::vector<uint16_t> out;
    IDirect3DTexture9* texture = minimap->GetTexture() ? minimap->GetTexture()->GetD3DTexture() : nullptr;
    D3DLOCKED_RECT locked;
    if (!texture || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return out;
    for (int y = 0; y < minimap->GetTextureHeight(); ++y)
      for (int x = 0; x < minimap->GetTextureWidth(); ++x)
        out.push_back(reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        y * locked.Pitch)[x]);
    texture->UnlockRect(0);
    return out;
  }
  std::vector<uint32_t> Shown(const float centre[2], float x, float y, float w, float h,
                              const std::vector<std::pair<float, float>>& pulses = {}) {
    return Drawn([&] {
      minimap->Draw(&graphics_, nullptr, centre, x, y, w, h);
      for (auto [px, py] : pulses) {
        const float at[2] = {px, py};
        minimap->DrawPulse(&graphics_, at, kAnimGreen);
      }
    });
  }

  // Loads and builds a map written below the data folder.
  void LoadMap(const std::string& stem) { ASSERT_EQ(LoadFieldMap(map, *fileSys, shared, stem), 1); }
  const CFieldMapCl& SmallMap() {
    if (!map.IsBuilt()) {
      WriteSmallMap(folder);
      LoadMap("map/small");
    }
    return map;
  }

  CGameInterfaceCl game;
  qvk::CNSharedFileMap shared;
  CFieldMapCl map;
  std::unique_ptr<CFieldMiniMap> minimap = std::make_unique<CFieldMiniMap>();
};

TEST_F(MiniMapTest, SizesFollowTheCellsAtOnePointSixPercent) {
  ASSERT_TRUE(minimap->Init(6400, 1920));
  MapdFile mapd;
  mapd.gridWidth = 100;
  mapd.gridHeight = 60;
  WriteFieldMapFiles(folder, "data/map/wide", mapd, {});
  LoadMap("map/wide");
  minimap->Build(&graphics_, map, 1, 2, 3);
  EXPECT_FALSE(minimap->IsPrebuilt());
  EXPECT_EQ(minimap->GetMapWidth(), 103) << "100 x 1.024 rounded up";
  EXPECT_EQ(minimap->GetMapHeight(), 31) << "60 x 0.512 rounded up";
  EXPECT_EQ(minimap->GetTextureWidth(), 128);
  EXPECT_EQ(minimap->GetTextureHeight(), 32);
}

TEST_F(MiniMapTest, PaintedFromOpaqueTileColours) {
  ASSERT_TRUE(minimap->Init(640, 640));
  minimap->Build(&graphics_, SmallMap(), 1, 2, 3);
  ASSERT_EQ(minimap->GetTextureWidth(), 16);
  const std::vector<uint16_t> t = Texels();
  ASSERT_EQ(t.size(), 256u);
  auto at = [&](int x, int y) { return t[y * 16 + x]; };
  // Cell (x, y) paints (trunc(1.024 x), trunc(1.024 y)) and the pixel right of it.
  EXPECT_EQ(at(2, 3), kBlue);
  EXPECT_EQ(at(3, 3), kBlue);
  EXPECT_EQ(at(4, 4), 0) << "alpha bit clear";
  EXPECT_EQ(at(5, 5), 0) << "empty record";
  EXPECT_EQ(at(6, 6), kBlack) << "opaque black counts in tile layers";
  EXPECT_EQ(at(7, 6), kBlack);
  EXPECT_EQ(at(8, 1), kBlue) << "object tile at its cell";
  EXPECT_EQ(at(9, 1), kBlue) << "the black tile beside it is skipped, the blue pixel's right neighbour stays";
  EXPECT_EQ(at(10, 1), 0);
  EXPECT_EQ(at(0, 8), 0) << "object 1 draws nothing";
  int painted = 0;
  for (uint16_t texel : t) painted += texel != 0;
  EXPECT_EQ(painted, 6);
}

TEST_F(MiniMapTest, APrebuiltBankWinsInTheOrderOfTheIds) {
  folder.Write("data/map/minimap/1c.bnd", BuildBnkd({BnkdSolid("mini", 16, 16, kAnimRed)}));
  ASSERT_TRUE(minimap->Init(640, 640));
  minimap->Build(&graphics_, SmallMap(), 0xa, 0xb, 0x1c);
  EXPECT_TRUE(minimap->IsPrebuilt()) << "the third name is the one there";
  EXPECT_EQ(minimap->GetTexture(), nullptr) << "nothing painted";
  folder.Write("data/map/minimap/b.bnd", BuildBnkd({BnkdSolid("mini", 16, 16, kAnimBlue)}));
  minimap->Build(&graphics_, SmallMap(), 0xa, 0xb, 0x1c);
  fileSys->WaitAll(true);  // the bank's table, read on the loader thread
  const float centre[2] = {320, 320};
  const std::vector<uint32_t> frame = Shown(centre, 100, 100, 51, 41);
  // The 11 x 11 image from (120, 115); the frame's left and top lines lie on
  // its first column and row, the right and bottom ones just outside.
  EXPECT_EQ(Str(Box(frame, kAnimBlue)), Str({121, 116, 131, 126})) << "the second name's image";
  EXPECT_NE(Box(frame, kAnimGreen).right, 0) << "a green frame marks a prebuilt map";
}

TEST_F(MiniMapTest, ASmallMapIsCentredInItsBoxAndMarkersFollowIt) {
  ASSERT_TRUE(minimap->Init(640, 640));
  minimap->Build(&graphics_, SmallMap(), 1, 2, 3);
  const float centre[2] = {320, 320};
  const float off[2] = {0, 0};
  minimap->DrawPulse(&graphics_, off, kAnimGreen);  // nothing before the first Draw
  // The 11 x 11 map in a 51 x 41 box at (100, 100): from (120, 115).
  layer::SetTestClock(0);
  std::vector<uint32_t> frame = Shown(centre, 100, 100, 51, 41, {{2 * 64 + 1, 3 * 64 + 1}});
  EXPECT_EQ(frame[(115 + 3) * 800 + 120 + 3], 0xFF0000FFu) << "texel (3, 3)";
  EXPECT_NE(Box(frame, kAnimRed).right, 0) << "a red frame marks a painted map";
  // World (129, 193) is map pixel (2.2, 3.3): the 2 x 2 pulse from trunc(122.2 - 1), trunc(118.3 - 1).
  EXPECT_EQ(Str(Box(frame, kAnimGreen)), Str({121, 117, 123, 119}));

  // Centred on the far right edge in a 5-pixel-wide box: the rightmost five pixels, 6 to 10.
  frame = Shown(std::array<float, 2>{640, 320}.data(), 100, 100, 5, 41, {{6 * 64 + 1, 320}, {5 * 64, 320}});
  EXPECT_EQ(Str(Box(frame, kAnimGreen)), Str({99, 119, 101, 121}))
      << "map x 6.1 at the box's left; 5.1 not shown";
}

TEST_F(MiniMapTest, ThePulseGrowsAndShrinksWithTheClock) {
  ASSERT_TRUE(minimap->Init(640, 640));
  minimap->Build(&graphics_, SmallMap(), 1, 2, 3);
  const float centre[2] = {320, 320};
  // Side 2 + k x 11/255: k 0 until 256, then (t - 256) / 2 up to 512, then (768 - t) / 2.
  const std::pair<uint32_t, int> cases[] = {{0, 2},   {255, 2}, {300, 2}, {400, 5},
                                            {512, 7}, {600, 5}, {767, 2}, {768 + 512, 7}};
  for (auto [t, side] : cases) {
    layer::SetTestClock(t);
    const RECT box = Box(Shown(centre, 100, 100, 51, 41, {{320, 320}}), kAnimGreen);
    EXPECT_EQ(box.right - box.left, side) << t;
    EXPECT_EQ(box.bottom - box.top, side) << t;
  }
}

}  // namespace
