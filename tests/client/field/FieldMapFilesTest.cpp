// The two files of a field map: the writers against bytes written out by
// hand, every field read back, and damaged files refused as narrowly as the
// damage allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "CMapImageInfo.h"
#include "FieldMapFiles.h"
#include "LeBytes.h"
#include "LogCapture.h"

namespace {

using namespace zorvtest;

// Bytes from hexadecimal pairs; spaces and line breaks are ignored.
std::string Hex(const char* text) {
  // White space may stand between pairs but not inside one, so a group can have any even number of
  // digits: "4000 2000" gives the bytes 40 00 20 00.
  std::string out;
  for (const char* p = text; *p;) {
    if (*p == ' ' || *p == '\n') {
      ++p;
      continue;
    }
    // The two-character copy keeps strtoul from running on into the digits behind the pair.
    out += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
    p += 2;
  }
  return out;
}

// A 2 x 1 grid of 64 x 32 cells: one tile layer (flags 2) and chunk 2.
const char kSmallMapd[] =
    "4D415044 0300 0000 00000000 4000 2000 02000000 01000000 01000000 01000000"
    " 28000000 4C000000"
    // layer 0 at 40: type 0, flags 2, 2 x 1, speeds 0, cells 0 and -1
    " 00000000 02000000 00000000 02000000 01000000 00000000 00000000 00000000 FFFFFFFF"
    // chunk 0 at 76: id 2, 2 x 1, cells 1 and 0
    " 02000000 00000000 00000000 02000000 01000000 00000000 00000000 01000000 00000000";

// The structures behind kSmallMapd. The writer works out the counts and offsets itself, here 40
// for the layer and 76 for the chunk: a block is 28 bytes of fields and 4 bytes a cell, so 40 + 28
// + 2 * 4 = 76.
MapdFile SmallMapd() {
  MapdFile file;
  file.gridWidth = 2;
  file.gridHeight = 1;
  file.layers = {{0, 2, 2, 1, 0.0f, 0.0f, {0, -1}}};
  file.chunks = {{2, 0, 2, 1, 0.0f, 0.0f, {1, 0}}};
  return file;
}

// Band 3; tile 0 (image 7 at (64, 32), animation 0, blocking, alpha 0x80,
// additive); animation 0 (400 ms: tile 5 from 0, tile 6 from 100); object 0
// (extent {-1, -2, 1, 0}) with one 1 x 1 overlay part.
const char kSmallMapi[] =
    "4D415049 0500 0000 00000000 0300 0000 01000000 24000000 01000000 44000000 70000000"
    // tile 0 at 36
    " 07000000 4000 2000 1F80 0000 00000000 01 000000 80 01 00000000000000000000"
    // animation table at 68, its record at 76
    " 01000000 4C000000"
    " 02000000 90010000 00000000 05000000 00000000 00000000 06000000 00000000 64000000"
    // object 0 at 112, its part at 28 from it
    " 00000000 01000000 FFFFFFFF FEFFFFFF 01000000 00000000 1C000000"
    " 01000000 00000000 01000000 01000000 0000 0000"
    " 00000000 0200 0401 FF 00 0000 09000000 00000000";

// The structures behind kSmallMapi. Multi-byte values are stored low byte first, so the colour
// 0x801F stands as 1F80 and the shade 0x0104 as 0401 in the bytes.
MapiFile SmallMapi() {
  MapiFile file;
  file.bandWidth = 3;
  file.tiles = {{7, 64, 32, 0x801F, 0, 1, 0x80, 1}};
  file.anims = {{400, {{5, 0}, {6, 100}}}};
  file.objects = {{-1, -2, 1, 0, {{1, 1, 1, 0, 0, {{0, 2, 0x0104, 0xFF, 0, 9}}}}}};
  return file;
}

// The tests further down build their files with these two writers, so the layout is pinned here
// first, against bytes that do not come from the writers.
TEST(FieldMapWriterTest, WritesTheBytesOfTheTables) {
  EXPECT_EQ(BuildFieldMapd(SmallMapd()), Hex(kSmallMapd));
  EXPECT_EQ(BuildFieldMapi(SmallMapi()), Hex(kSmallMapi));
}

// Adds a way to put file contents down byte for byte, which the damaged and hand-written files
// need; maps given as structures go through the Write of the base.
class FieldMapFilesTest : public ::testing::Test, protected FieldMapFolder {
 protected:
  // The stem is the name the loaders get, without the "data/" folder and the extension. All three
  // files are written because a map load also opens the bank and fails without it.
  void WriteRaw(const std::string& stem, const std::string& mapd, const std::string& mapi) {
    folder.Write("data/" + stem + ".mpd", mapd);
    folder.Write("data/" + stem + ".mpi", mapi);
    folder.Write("data/" + stem + ".bnd", BuildBnkd({BnkdSolid("tile", 64, 32, 0xFF808080)}));
  }
};

// Every field of the hand-written files reaches the records the build and
// the drawing read.
TEST_F(FieldMapFilesTest, HandWrittenFilesReadIntoTheirFields) {
  WriteRaw("map/small", Hex(kSmallMapd), Hex(kSmallMapi));
  CFieldMapCl map;
  ASSERT_EQ(LoadAndBuild(map, "map/small"), 1);
  const CMapImageInfo& info = *map.GetImageInfo();
  EXPECT_EQ(info.GetBandWidth(), 3);
  t_MapTile tile;
  ASSERT_TRUE(info.GetTile(0, &tile));
  EXPECT_EQ(tile.nImage, 7);
  EXPECT_EQ(tile.wX, 64);
  EXPECT_EQ(tile.wY, 32);
  EXPECT_EQ(tile.wMiniColour, 0x801F);
  EXPECT_EQ(tile.nAnim, 0);
  EXPECT_EQ(tile.byFlags, 1);
  EXPECT_EQ(tile.byAlpha, 0x80);
  EXPECT_EQ(tile.byBlend, 1);
  // The table holds one tile, so index 1 is the first one past its end.
  EXPECT_FALSE(info.GetTile(1, &tile));
  // A frame takes over exactly at its start time: tile 5 still shows at 99 ms and tile 6 from 100
  // ms.
  EXPECT_EQ(info.GetAnimTile(0, 99), 5);
  EXPECT_EQ(info.GetAnimTile(0, 100), 6);
  EXPECT_EQ(info.GetAnimTile(1, 0), -1) << "one animation";
  t_MapObject object;
  ASSERT_TRUE(info.GetObject(0, &object));
  EXPECT_EQ(object.nParts, 1);
  EXPECT_EQ(object.rcExtent.left, -1);
  EXPECT_EQ(object.rcExtent.top, -2);
  EXPECT_EQ(object.rcExtent.right, 1);
  EXPECT_EQ(object.rcExtent.bottom, 0);
  t_MapPart part;
  ASSERT_TRUE(info.GetPart(object, 0, &part));
  EXPECT_TRUE(part.IsOverlay());
  EXPECT_EQ(part.nWidth, 1);
  EXPECT_EQ(part.nHeight, 1);
  t_MapPartCell cell;
  ASSERT_TRUE(info.GetPartCell(part, 0, 0, &cell));
  EXPECT_EQ(cell.nTile, 0);
  EXPECT_EQ(cell.wFlags, 2);
  EXPECT_EQ(cell.wShade, 0x0104);
  EXPECT_EQ(cell.byAlpha, 0xFF);
  EXPECT_EQ(cell.nDepth, 9);
  // The part is 1 x 1, so column 1 lies outside it and there is no cell to read.
  EXPECT_FALSE(info.GetPartCell(part, 1, 0, &cell));

  const CFieldMapData& data = *map.GetMapData();
  EXPECT_EQ(data.GetCellWidth(), 64);
  EXPECT_EQ(data.GetCellHeight(), 32);
  EXPECT_EQ(data.GetGridWidth(), 2);
  EXPECT_EQ(data.GetGridHeight(), 1);
  EXPECT_EQ(data.GetPixelWidth(), 128);
  EXPECT_EQ(data.GetBandWidth(), 3) << "taken from the image info";
  EXPECT_EQ(data.GetChunk2CellCount(), 2);
  // Cells are addressed as column, then row. An empty optional means that there is no such word at
  // all, which differs from a stored 0 as in cell (1, 0).
  EXPECT_EQ(data.GetChunkCell2(0, 0), 1);
  EXPECT_EQ(data.GetChunkCell2(1, 0), 0);
  EXPECT_EQ(data.GetChunkCell4(0, 0), std::nullopt) << "no chunk 4";
  ASSERT_EQ(data.GetLayerCount(), 1);
  EXPECT_EQ(data.GetLayer(0)->GetCell(0, 0), 0);
  EXPECT_EQ(data.GetLayer(0)->GetCell(1, 0), -1);
  EXPECT_EQ(data.GetLastMark2Layer(), 0);
  EXPECT_EQ(data.GetLastMark4Layer(), 0) << "no layer with bit 2: the last before the object layers";
  EXPECT_EQ(data.GetObjectLayerPos(), 1);
}

// A map of every feature: layers of each type with marks, chunks 2 and 4
// (each twice: the first counts), extra grids and an id below them.
TEST_F(FieldMapFilesTest, EveryFeatureOfTheMapDataIsBuilt) {
  MapdFile mapd;
  mapd.gridWidth = 3;
  mapd.gridHeight = 2;
  // Layer 3 is the one of type 1, so it sets the object position. Layers 3 and 4 carry marks too,
  // which must not count because they do not lie before that position.
  mapd.layers = {{0, 2, 3, 2, 0, 0, {0, 0, 0, 0, 0, 0}},
                 {3, 4, 3, 2, 20.0f, -8.0f, {1, -1, 1, -1, 1, -1}},
                 {2, 2, 3, 2, 0, 0, {0, 0, 0, 0, 0, 0}},
                 {1, 6, 3, 2, 0, 0, {-1, 0, -1, -1, -1, -1}},
                 {0, 2, 3, 2, 0, 0, {1, 1, 1, 1, 1, 1}}};
  // The second chunks 2 and 4 differ from the first ones in the cells read below, so taking the
  // wrong one shows. Chunk 1200 is smaller than the map, to see what a grid gives outside its own
  // data.
  mapd.chunks = {{1200, 0, 2, 2, 0, 0, {5, 6, 7, 8}},       {2, 0, 3, 2, 0, 0, {0, 1, 0, 0, 0, 1}},
                 {4, 0, 3, 2, 0, 0, {16, 0, 0, 32, 0, 3}},  {999, 0, 1, 1, 0, 0, {9}},
                 {1100, 0, 3, 2, 0, 0, {1, 2, 3, 4, 5, 6}}, {2, 0, 3, 2, 0, 0, {1, 1, 1, 1, 1, 1}},
                 {4, 0, 3, 2, 0, 0, {7, 7, 7, 7, 7, 7}}};
  MapiFile mapi;
  mapi.tiles = {{0}, {1}};
  mapi.objects = {{0, 0, 1, 1, {{0, 1, 1, 0, 0, {{0}}}}}};
  Write("map/full", mapd, mapi);
  CFieldMapCl map;
  ASSERT_EQ(LoadAndBuild(map, "map/full"), 1);
  CFieldMapData& data = *map.GetMapData();
  ASSERT_EQ(data.GetLayerCount(), 5);
  const int32_t ids[] = {0, 3, 2, 1, 0};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(data.GetLayer(i)->GetId(), ids[i]) << i;
  EXPECT_EQ(data.GetLayer(1)->GetCell(1, 1), 1);
  EXPECT_EQ(data.GetLayer(1)->m_fScrollSpeedX, 20.0f);
  EXPECT_EQ(data.GetLayer(1)->m_fScrollSpeedY, -8.0f);
  // The file stores 0 in every cell of this layer, so the -1 shows that these cells are not taken
  // over.
  EXPECT_EQ(data.GetLayer(2)->GetCell(0, 0), -1) << "a layer of type 2 keeps every cell -1";
  EXPECT_EQ(data.GetLayer(3)->GetCell(1, 0), 0);
  // Only the layer of type 1 is expected to have buckets here; the tile layer checked next has
  // none.
  EXPECT_NE(data.GetLayer(3)->GetBuckets(), nullptr);
  EXPECT_EQ(data.GetLayer(0)->GetBuckets(), nullptr);
  EXPECT_EQ(data.GetLayer(4)->GetCell(0, 0), 1) << "a tile layer behind the object layer";
  EXPECT_EQ(data.GetObjectLayerPos(), 3);
  // Flag value 2 is set on layers 0, 2, 3 and 4, and the last of them before position 3 is layer
  // 2. Flag value 4 is set on layers 1 and 3, which leaves layer 1.
  EXPECT_EQ(data.GetLastMark2Layer(), 2);
  EXPECT_EQ(data.GetLastMark4Layer(), 1);
  ASSERT_EQ(data.GetGridCount(), 2);
  EXPECT_EQ(data.GetGrid(0)->GetId(), 1200) << "extra grids in chunk order";
  EXPECT_EQ(data.GetGrid(1)->GetId(), 1100);
  // Cells are stored row by row: in the 2 x 2 chunk, cell (1, 1) is entry 1 * 2 + 1 = 3, the value
  // 8.
  EXPECT_EQ(data.FindGrid(1200)->GetCell(1, 1), 8);
  EXPECT_EQ(data.FindGrid(1200)->GetCell(2, 0), 0) << "past the chunk's own size";
  EXPECT_EQ(data.FindGrid(1100)->GetCell(2, 1), 6);
  EXPECT_EQ(data.FindGrid(999), nullptr);
  EXPECT_EQ(data.GetChunkCell2(1, 0), 1) << "the first chunk 2";
  EXPECT_EQ(data.GetChunkCell2(0, 0), 0);
  EXPECT_EQ(data.GetChunkCell4(0, 0), 16) << "the first chunk 4";
  EXPECT_EQ(data.GetChunkCell4(3, 0), std::nullopt) << "outside the grid";
  // IsBlocked takes lattice coordinates, in which the centre of cell (column, row) is at twice its
  // indices. Cell (1, 0) is therefore asked for as (2, 0), and cell (2, 1) as (4, 2).
  EXPECT_TRUE(data.IsBlocked(2, 0)) << "chunk 2 blocks cell (1, 0)";
  EXPECT_TRUE(data.IsBlocked(4, 2));
  EXPECT_FALSE(data.IsBlocked(0, 0));
  // GetCellArea takes cell indices and GetNodeArea lattice coordinates. Cell (0, 1) is entry 3 of
  // chunk 4, the word 32; node (4, 2) is cell (2, 1), entry 5, the word 3.
  EXPECT_EQ(data.GetCellArea(0, 1), 32u);
  EXPECT_EQ(data.GetNodeArea(4, 2), 3u);
}

// Chunk 4 is well formed and stores 32 for cell (1, 0), yet without a chunk 2 its words are not
// offered: the optional is empty and the area reads 0.
TEST_F(FieldMapFilesTest, AreaWordsNeedChunk2) {
  MapdFile mapd;
  mapd.gridWidth = 2;
  mapd.gridHeight = 1;
  mapd.chunks = {{4, 0, 2, 1, 0, 0, {16, 32}}};
  Write("map/areas", mapd, {});
  CFieldMapCl map;
  ASSERT_EQ(LoadAndBuild(map, "map/areas"), 1);
  EXPECT_EQ(map.GetMapData()->GetChunk2CellCount(), 0);
  EXPECT_EQ(map.GetMapData()->GetChunkCell4(0, 0), std::nullopt);
  EXPECT_EQ(map.GetMapData()->GetCellArea(1, 0), 0u);
}

// Frames from 0 (tile 5), 100 (tile 6) and 250 (tile 7) in a cycle of 400 ms;
// a second animation with a cycle of 0 shows its first frame.
TEST_F(FieldMapFilesTest, AnimationsShowTheFrameOfTheTime) {
  // The tile table has a single entry while the frames name tiles 5 to 9: GetAnimTile hands back
  // the index stored in the frame, whether or not such a tile exists.
  MapiFile mapi;
  mapi.tiles = {{0}};
  mapi.anims = {{400, {{5, 0}, {6, 100}, {7, 250}}}, {0, {{9, 0}, {8, 10}}}};
  Write("map/anim", {}, mapi);
  CMapImageInfo info;
  ASSERT_TRUE(info.Load("map/anim.mpi", &shared, true));
  ASSERT_EQ(info.Poll(), 1);
  struct Case {
    int32_t anim;
    uint32_t time;
    int32_t tile;
  } cases[] = {{0, 0, 5},   {0, 400, 5}, {0, 99, 5}, {0, 100, 6}, {0, 120, 6}, {0, 249, 6}, {0, 250, 7},
               {0, 399, 7}, {0, 650, 7}, {1, 0, 9},  {1, 77, 9},  {2, 0, -1},  {-1, 0, -1}};
  // Times past the cycle wrap: 650 is 250 into the second round of 400 ms and shows tile 7. With a
  // cycle of 0, time 77 still shows tile 9, although the next frame starts at 10. Animation
  // indices on either side of the table give -1.
  for (const Case& c : cases)
    EXPECT_EQ(info.GetAnimTile(c.anim, c.time), c.tile) << c.anim << " at " << c.time;
}

// Offset 4 is the low byte of the version, which is 3 for the map data and 5 for the image info.
// For the map data both the version below and the one above are refused, so the match must be
// exact.
TEST_F(FieldMapFilesTest, WrongMagicOrVersionEndInErrorForGood) {
  const std::string mapd = BuildFieldMapd(SmallMapd()), mapi = BuildFieldMapi(SmallMapi());
  struct Case {
    const char* name;
    size_t at;
    uint8_t value;
    bool inMapd;
  } cases[] = {{"mapd-v2", 4, 2, true},
               {"mapd-v4", 4, 4, true},
               {"mapd-magic", 3, 'X', true},
               {"mapi-v4", 4, 4, false},
               {"mapi-magic", 0, 'N', false}};
  for (const Case& c : cases) {
    // Each case damages fresh copies, so exactly one byte of one file is wrong at a time.
    std::string d = mapd, i = mapi;
    (c.inMapd ? d : i)[c.at] = static_cast<char>(c.value);
    WriteRaw(c.name, d, i);
    CFieldMapCl map;
    EXPECT_EQ(LoadAndBuild(map, c.name), -1) << c.name;
    EXPECT_EQ(map.PollLoad(), -1) << c.name;
    EXPECT_TRUE(map.IsError()) << c.name;
    // Loading the map data alone tells the two files apart: a bad image info fails the whole map
    // but leaves the map data ready.
    CFieldMapData data;
    ASSERT_TRUE(data.Load((std::string(c.name) + ".mpd").c_str(), &shared, true));
    EXPECT_EQ(data.PollMapd(), c.inMapd ? -1 : 1) << c.name;
    // The second poll shows that the answer is kept: an error does not turn into ready later, nor
    // ready into an error.
    EXPECT_EQ(data.PollMapd(), c.inMapd ? -1 : 1) << c.name;
  }
}

// Ready here means that nothing is outstanding, not that there is data. A Load turned down for its
// arguments returns false and leaves the object out of the error state, unlike a file that fails
// to load.
TEST_F(FieldMapFilesTest, NothingRequestedPollsReady) {
  CFieldMapData data;
  EXPECT_EQ(data.PollMapd(), 1);
  EXPECT_FALSE(data.Load("", &shared, true));
  EXPECT_FALSE(data.Load("map/x.mpd", nullptr, true));
  EXPECT_FALSE(data.IsError());
  CMapImageInfo info;
  EXPECT_EQ(info.Poll(), 1);
  EXPECT_EQ(info.GetAnimTile(0, 0), -1);
}

// Two users of one image info file share the bytes: the second finds the
// image checked and reads the same records.
TEST_F(FieldMapFilesTest, ASharedImageInfoIsCheckedOnce) {
  WriteRaw("map/shared", Hex(kSmallMapd), Hex(kSmallMapi));
  LogCapture log(folder.Path());
  CMapImageInfo first, second;
  // Both loads come before the first poll, so both users already hold the file when it is checked.
  ASSERT_TRUE(first.Load("map/shared.mpi", &shared, true));
  ASSERT_TRUE(second.Load("map/shared.mpi", &shared, true));
  EXPECT_EQ(first.Poll(), 1);
  EXPECT_EQ(second.Poll(), 1);
  t_MapTile a, b;
  ASSERT_TRUE(first.GetTile(0, &a));
  ASSERT_TRUE(second.GetTile(0, &b));
  EXPECT_EQ(a.nImage, b.nImage);
  // The second user must not take the bytes the first has already checked for damaged ones; that
  // would show as a refusal in the log.
  EXPECT_EQ(log.Text().find("refused"), std::string::npos);
}

// The map of the damage cases: a 4 x 3 grid with a tile and an object layer,
// chunk 2 and extra grid 1100; two tiles, an animation and two objects.
MapdFile DamageMapd() {
  MapdFile file;
  file.gridWidth = 4;
  file.gridHeight = 3;
  file.layers = {MapdGridBlock(0, 4, 3, 0), MapdGridBlock(1, 4, 3, -1)};
  // Entry 5 of a grid 4 wide is cell (1, 1). Its value differs from the -1 around it, so the test
  // can tell a layer that was read from one that was refused.
  file.layers[1].cells[5] = 1;
  file.chunks = {MapdGridBlock(2, 4, 3, 0), MapdGridBlock(1100, 2, 2, 4)};
  return file;
}

MapiFile DamageMapi() {
  MapiFile file;
  file.tiles = {{0}, {0, 0, 0, 0, 0}};
  file.anims = {{100, {{0, 0}, {1, 50}}}};
  // Both objects use this base part of two cells. Object 1 has an overlay part behind it, so a
  // refusal of its part 0 can be seen to leave part 1 readable.
  const MapiPart wall{0, 2, 1, 0, 0, {{0, 1}, {0, 1}}};
  file.objects = {{0, 0, 2, 1, {wall}}, {0, 0, 2, 2, {wall, {1, 1, 1, 0, 1, {{1, 0, 1}}}}}};
  return file;
}

// What a damaged map still gives.
enum class Left { kNothing, kNoLayer1, kNoLayer0, kNoChunk2, kNoGrid, kTiles, kNoObject1Part0, kNoAnim };

// Offsets of the writers' layout: the header's fields, and the records
// found through the offsets stored in the file.
size_t At(const std::string&, size_t at) {
  // The header's fields lie at fixed places, so the bytes are not needed; the parameter is there
  // to fit the locate pointer of DamageCase.
  return at;
}
size_t Object1(const std::string& mapi, size_t at) {
  // The object offsets start at 32 with 4 bytes each, which puts the entry of object 1 at 36. It
  // counts from the start of the file.
  return GetLE32(mapi, 36) + at;
}
size_t Object1Part0(const std::string& mapi, size_t at) {
  const size_t object = GetLE32(mapi, 36);
  // Part offsets count from their object, not from the file, so the object's own position is
  // added. The first one is at 24 in the object record.
  return object + GetLE32(mapi, object + 24) + at;
}
size_t AnimTable(const std::string& mapi, size_t at) {
  return GetLE32(mapi, 28) + at;
}
size_t Anim0(const std::string& mapi, size_t at) {
  // The table starts with its count, so the first animation's offset is 4 bytes in; it counts from
  // the start of the file. In kSmallMapi the table at 68 has that entry at 72, holding 76.
  return GetLE32(mapi, GetLE32(mapi, 28) + 4) + at;
}
size_t Block(const std::string& mapd, size_t at) {
  // 40 << 8 | 12 reads the offset entry at 40, which is chunk 0 behind two layer entries, and
  // gives the place 12 bytes into that block, its width.
  return GetLE32(mapd, at >> 8) + (at & 0xFF);  // the entry's offset in the high byte
}

// One damage: locate turns at into a byte position in the intact file, and the 32-bit value is
// written there. logged is a piece of the expected log text, left what must be missing afterwards.
struct DamageCase {
  const char* name;
  bool inMapd;
  size_t (*locate)(const std::string&, size_t);
  size_t at;
  uint32_t value;
  const char* logged;
  Left left;
};

// Damage to a header field or to the tables that lead to other records mostly costs the whole map,
// while damage inside one layer, chunk, part or animation costs that piece alone. The write at 12
// covers two 16-bit fields: 0x00200000 makes the width 0 and keeps the height at 32. An offset of
// 0xFFFFFFF0 plus the 28 bytes of a block's fields would wrap to 12 in 32 bits, so the bounds
// check must hold without such a sum.
const DamageCase kDamage[] = {
    {"cell width", true, At, 12, 0x00200000, "a cell size of 0", Left::kNothing},
    {"grid width", true, At, 16, 0x7FFFFFFF, "a grid too large", Left::kNothing},
    {"grid height", true, At, 20, 0xFFFFFFFF, "a negative grid size", Left::kNothing},
    {"layer count", true, At, 24, 0x40000000, "MAPD refused", Left::kNothing},
    {"chunk count", true, At, 28, 0x00100000, "MAPD refused", Left::kNothing},
    {"layer 1 offset", true, At, 36, 0x00FFFFF0, "layer 1 refused", Left::kNoLayer1},
    {"layer 0 width", true, Block, 32 << 8 | 12, 0x00010000, "layer 0 refused", Left::kNoLayer0},
    {"layer 0 height", true, Block, 32 << 8 | 16, 0xFFFFFFFE, "layer 0 refused", Left::kNoLayer0},
    {"chunk 2 width", true, Block, 40 << 8 | 12, 0x00001000, "chunk 0 refused", Left::kNoChunk2},
    {"grid chunk offset", true, At, 44, 0xFFFFFFF0, "chunk 1 refused", Left::kNoGrid},
    {"tile count", false, At, 16, 0x00001000, "does not hold its 4096 tiles", Left::kTiles},
    {"tile table offset", false, At, 20, 0x00FFFF00, "MAPI refused", Left::kNothing},
    {"object count", false, At, 24, 0x01000000, "MAPI refused", Left::kNothing},
    {"animation table offset", false, At, 28, 0x00FFFF00, "MAPI refused", Left::kNothing},
    {"object 1 offset", false, At, 36, 0x7FFFFFF0, "MAPI refused", Left::kNothing},
    {"object 1 part count", false, Object1, 4, 0x00100000, "MAPI refused", Left::kNothing},
    {"object 1 part offset", false, Object1, 24, 0x00FFFF00, "MAPI refused", Left::kNothing},
    {"part width", false, Object1Part0, 8, 0x00100000, "part 0 of object 1 refused", Left::kNoObject1Part0},
    {"part height", false, Object1Part0, 12, 0xFFFFFFFF, "part 0 of object 1 refused", Left::kNoObject1Part0},
    {"animation count", false, AnimTable, 0, 0x00100000, "MAPI refused", Left::kNothing},
    {"animation offset", false, AnimTable, 4, 0x00FFFF00, "MAPI refused", Left::kNothing},
    {"frame count", false, Anim0, 0, 0x00010000, "animation 0 refused", Left::kNoAnim},
};

// Each offset, count and size damaged in turn: the log names the refusal,
// the damaged piece is gone, the rest of that map stays, and another map
// loaded beside it is unaffected.
TEST_F(FieldMapFilesTest, DamagedFieldsAreRefusedWithALogLine) {
  const std::string mapd = BuildFieldMapd(DamageMapd()), mapi = BuildFieldMapi(DamageMapi());
  Write("map/good", DamageMapd(), DamageMapi());
  int n = 0;
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    std::string d = mapd, i = mapi;
    std::string& target = c.inMapd ? d : i;
    // The position is worked out before the write, while the offsets that lead to it are still
    // intact.
    PutLE32(target, c.locate(target, c.at), c.value);
    const std::string stem = "map/bad" + std::to_string(n);
    WriteRaw(stem, d, i);
    CFieldMapCl map;
    int32_t state;
    std::string logged;
    {
      // The number goes up only here, after the stem has used it, so the map and its log folder
      // share one number. A folder for each case keeps lines of earlier cases out of the search.
      const std::filesystem::path logFolder = folder.Path() / ("log" + std::to_string(n++));
      std::filesystem::create_directories(logFolder);
      LogCapture log(logFolder);
      state = LoadAndBuild(map, stem);
      logged = log.Text();
    }
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    if (c.left == Left::kNothing) {
      EXPECT_EQ(state, -1);
    } else {
      ASSERT_EQ(state, 1);
      const CFieldMapData& data = *map.GetMapData();
      const CMapImageInfo& info = *map.GetImageInfo();
      // A refused layer keeps its place in the list with every cell looked at here -1, so the
      // layers behind it do not move up and layer 1 can be asked for in each case.
      EXPECT_EQ(data.GetLayer(0)->GetCell(0, 0), c.left == Left::kNoLayer0 ? -1 : 0);
      EXPECT_EQ(data.GetLayer(1)->GetCell(1, 1), c.left == Left::kNoLayer1 ? -1 : 1);
      EXPECT_EQ(data.GetChunk2CellCount(), c.left == Left::kNoChunk2 ? 0 : 12);
      EXPECT_EQ(data.GetGridCount(), c.left == Left::kNoGrid ? 0 : 1);
      t_MapTile tile;
      EXPECT_TRUE(info.GetTile(1, &tile));
      // With the count raised to 4096, the bytes behind the two real tiles may be taken for more
      // tiles, so nothing is expected of tile 2 in that case.
      if (c.left != Left::kTiles) {
        EXPECT_FALSE(info.GetTile(2, &tile));
      }
      t_MapObject object;
      t_MapPart part;
      ASSERT_TRUE(info.GetObject(1, &object));
      EXPECT_EQ(info.GetPart(object, 0, &part), c.left != Left::kNoObject1Part0);
      EXPECT_TRUE(info.GetPart(object, 1, &part));
      // Time 60 lies past the second frame's start at 50, so an intact animation shows tile 1; a
      // refused one gives -1 like an index outside the table.
      EXPECT_EQ(info.GetAnimTile(0, 60), c.left == Left::kNoAnim ? -1 : 1);
    }
    // The damaged map is still alive at this point, so the two are held side by side.
    CFieldMapCl good;
    EXPECT_EQ(LoadAndBuild(good, "map/good"), 1);
    EXPECT_EQ(good.GetMapData()->GetLayer(1)->GetCell(1, 1), 1);
  }
}

}  // namespace
