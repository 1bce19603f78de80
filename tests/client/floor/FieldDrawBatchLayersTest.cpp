// The field draw batch's object and scrolling tile layers: the passes of
// overlay and base part cells (6, 7, 10, 11), the depth of a base part cell
// from its own depth value, the halved alpha of draw flag bit 1, tile layers
// after an object layer in pass 12, and a scrolling layer's texture corners
// shifted by its whole-pixel offsets and wrapped.
#include <gtest/gtest.h>

#include <vector>

#include "CFieldLayer.h"
#include "CFieldMap.h"
#include "CFieldMapData.h"
#include "CFieldView.h"
#include "FieldMapFiles.h"
#include "FloorFixture.h"

namespace {

using namespace floortest;
using zorvtest::MapdBlock;
using zorvtest::MapdFile;
using zorvtest::MapiFile;

constexpr RECT kViewport{0, 0, 800, 600};
constexpr float kSlope = 0.001f, kLayerStep = 0.01f, kTopBand = 0.2f, kBase = 0.5f;

// The vertex as the batch writes it.
struct Vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

class FieldDrawBatchLayersTest : public FloorFixture {
 protected:
  // The floor of the map, the camera at field pixel (16, 16) on the screen's
  // centre, known depth terms, and the tile textures made.
  CFloorCl* Enter(const MapdFile& mapd, const MapiFile& mapi) {
    zorvtest::BnkdImage blended = zorvtest::BnkdSolid("argb", 8, 8, 0xFFFF0000);
    zorvtest::BnkdImage plain = zorvtest::BnkdSolid("xrgb", 8, 8, 0xFF00FF00);
    plain.format = D3DFMT_X8R8G8B8;
    zorvtest::WriteFieldMapFiles(folder, "data/map/layers", mapd, mapi, {blended, plain});
    CFloorCl* floor = manager->CreateFloor(Desc(1, "map/layers"));
    if (!floor) return nullptr;
    view = &floor->m_DrawCtx.m_FieldView;
    SetFieldView(*view, *floor->m_FieldMap, {16.0f, 16.0f}, 1.0f, kViewport, {400, 300}, 0xFFFFFFFF, 0);
    view->m_fDepthSlope = kSlope;
    view->m_fHeightDepth = kLayerStep;
    view->m_fDepthTopBand = kTopBand;
    view->m_fDepthBase = kBase;
    floor->m_DrawCtx.m_DrawBatch.BuildFromMap(*view, *floor->m_FieldMap, true);
    fileSys->WaitAll(true);
    return floor;
  }
  void Draw(CFloorCl& floor, uint32_t flags) {
    ZSortDrawListPool& lists = floor.m_DrawCtx.m_ListsA;
    ClearZSortDrawLists(lists);
    floor.m_DrawCtx.m_DrawBatch.ResetFrame();
    floor.m_DrawCtx.m_DrawBatch.Draw(lists, *view, *floor.m_FieldMap, 0, flags);
  }
  static std::vector<int32_t> PassCounts(CFloorCl& floor) {
    std::vector<int32_t> out;
    for (auto& list : floor.m_DrawCtx.m_ListsA) out.push_back(list->GetCount());
    return out;
  }
  static const std::deque<qvk::t_NDrawVertexBatch>& Packets(CFloorCl& floor) {
    return floor.m_DrawCtx.m_DrawBatch.GetPackets();
  }
  static Vertex First(const qvk::t_NDrawVertexBatch& packet, int k = 0) {
    return *static_cast<const Vertex*>(packet.m_pVertices->GetVertex(packet.m_nStartVertex + k));
  }
  // The screen y of a field pixel row, as the batch puts it: truncated, less half a pixel.
  float ScreenRow(int32_t fieldY) const {
    return std::trunc((static_cast<float>(fieldY) - 16.0f) + 300.0f) - 0.5f;
  }

  CFieldView* view = nullptr;
};

// 4 x 4 cells of 8 pixels: a ground layer, an object layer with one object
// at cell (0, 2), and a tile layer after it.
struct ObjectMap {
  MapdFile mapd;
  MapiFile mapi;
};

ObjectMap Objects() {
  ObjectMap m;
  m.mapd.cellWidth = 8;
  m.mapd.cellHeight = 8;
  m.mapd.gridWidth = 4;
  m.mapd.gridHeight = 4;
  std::vector<int32_t> objects(16, -1);
  objects[2 * 4 + 0] = 0;
  std::vector<int32_t> after(16, -1);
  after[0] = 0;
  m.mapd.layers = {MapdBlock{0, 0, 4, 4, 0, 0, std::vector<int32_t>(16, 0)}, MapdBlock{1, 0, 4, 4, 0, 0, objects},
                   MapdBlock{0, 0, 4, 4, 0, 0, after}};
  m.mapi.bandWidth = 1;
  m.mapi.tiles = {{1}};  // the plain texture, opaque
  // A base part of three cells on the anchor's row: opaque with depth value
  // 3, half alpha, half alpha additive; an overlay cell (depth value 5) above.
  zorvtest::MapiPart base{0, 3, 1, 0, 0, {{0, 0, 0, 0xFF, 0, 3}, {0, 0, 0, 0x80, 0, 0}, {0, 0, 0, 0x80, 1, 0}}};
  zorvtest::MapiPart overlay{1, 1, 1, 0, 1, {{0, 0, 0, 0xFF, 0, 5}}};
  m.mapi.objects = {{0, -1, 3, 1, {base, overlay}}};
  return m;
}

TEST_F(FieldDrawBatchLayersTest, PartCellsTakeTheirPassesAndBaseCellsTheirDepth) {
  const ObjectMap m = Objects();
  CFloorCl* floor = Enter(m.mapd, m.mapi);
  ASSERT_NE(floor, nullptr);
  Draw(*floor, 0);
  // Ground in pass 1, the object's cells in 7, 10, 11 and 6, the later tile layer in 12.
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1}));
  const auto& packets = Packets(*floor);
  ASSERT_EQ(packets.size(), 6u);
  const float y0 = static_cast<float>(view->m_nOriginY);
  const float row = (ScreenRow(2 * 8) - y0) * kSlope;  // the object's anchor row
  const struct {
    uint8_t ref, alpha, blend;
    float z;
  } cells[] = {{0x80, 0xFF, 0, row + 3 * kLayerStep + kBase},
               {8, 0x80, 0, row + kBase},
               {8, 0x80, 1, row + kBase},
               {8, 0xFF, 0, row + kBase}};  // the overlay leaves its depth value out
  for (size_t i = 0; i < 4; ++i) {
    const qvk::t_NDrawVertexBatch& p = packets[1 + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.m_nPrimitiveCount, 2u);
    EXPECT_EQ(p.m_byAlphaRef, cells[i].ref);
    EXPECT_EQ(p.m_byBlendMode, cells[i].blend);
    EXPECT_EQ(p.m_dwAddressMode, static_cast<uint32_t>(D3DTADDRESS_CLAMP));
    EXPECT_FLOAT_EQ(p.m_fZ, -y0 * kSlope + kBase);
    for (int k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(First(p, k).z, cells[i].z) << k;
      EXPECT_EQ(First(p, k).diffuse >> 24, cells[i].alpha) << k;
    }
  }
  // The overlay cell lies a row above the anchor, the base cells on it.
  EXPECT_FLOAT_EQ(First(packets[4], 1).y, ScreenRow(1 * 8));
  EXPECT_FLOAT_EQ(First(packets[1], 1).y, ScreenRow(2 * 8));
  EXPECT_FLOAT_EQ(First(packets[3], 1).x, std::trunc(16.0f - 16.0f + 400.0f) - 0.5f);
  // The tile layer after the objects: level 0, every quad blended.
  const qvk::t_NDrawVertexBatch& later = packets.back();
  EXPECT_EQ(later.m_byAlphaRef, 8);
  EXPECT_FLOAT_EQ(later.m_fZ, -y0 * kSlope + kTopBand + kBase);
  // The ground before them: level 0 - 1.
  EXPECT_FLOAT_EQ(packets.front().m_fZ, -kLayerStep - y0 * kSlope + kTopBand + kBase);
}

TEST_F(FieldDrawBatchLayersTest, FlagBitOneHalvesTheObjectsAlphaAndBitZeroLeavesThemOut) {
  const ObjectMap m = Objects();
  CFloorCl* floor = Enter(m.mapd, m.mapi);
  ASSERT_NE(floor, nullptr);
  Draw(*floor, CFieldDrawBatch::DRAW_HALF_OBJECTS);
  // The opaque cell at 0x7F is blended (pass 10 beside the 0x40 cell), the
  // additive one at 0x40 stays in 11, the overlay in 6; tiles keep theirs.
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 1}));
  const auto& packets = Packets(*floor);
  ASSERT_EQ(packets.size(), 6u);
  const uint8_t alphas[] = {0x7F, 0x40, 0x40, 0x7F};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(First(packets[1 + i]).diffuse >> 24, alphas[i]) << i;
    EXPECT_EQ(packets[1 + i].m_byAlphaRef, 8) << i;
  }
  EXPECT_EQ(First(packets.front()).diffuse >> 24, 0xFFu) << "tile layers are not halved";
  Draw(*floor, CFieldDrawBatch::DRAW_NO_OBJECTS);
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}))
      << "the later tile layer stays in pass 12";
}

TEST_F(FieldDrawBatchLayersTest, AScrollingLayerShiftsItsTextureByWholePixelsAndWraps) {
  MapdFile mapd;
  mapd.cellWidth = 8;
  mapd.cellHeight = 8;
  mapd.gridWidth = 3;
  mapd.gridHeight = 1;
  mapd.layers = {MapdBlock{3, 0, 3, 1, 10.0f, 0.0f, {1, 2, 3}}};
  MapiFile mapi;
  mapi.bandWidth = 1;
  // Tile 1 names an animation whose frame is the alpha texture: a scrolling
  // layer draws the record itself. Tiles 2 and 3: half alpha, plain and additive.
  mapi.tiles = {{0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, -1, 0, 0x80}, {1, 0, 0, 0, -1, 0, 0x80, 1}};
  mapi.anims = {{1000, {{0, 0}}}};
  CFloorCl* floor = Enter(mapd, mapi);
  ASSERT_NE(floor, nullptr);
  CFieldLayer& layer = *floor->m_FieldMap->GetMapData()->GetLayer(0);
  layer.m_fScrollX = 3.7f;
  layer.m_fScrollY = -2.2f;
  Draw(*floor, 0);
  // Opaque in 12 with the opaque reference, half alpha in 2, additive in 3.
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  const auto& packets = Packets(*floor);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].m_byAlphaRef, 0x80);
  for (const qvk::t_NDrawVertexBatch& p : packets)
    EXPECT_EQ(p.m_dwAddressMode, static_cast<uint32_t>(D3DTADDRESS_WRAP));
  // Vertex 1 is the top left, vertex 5 the top right, vertex 0 the bottom left.
  EXPECT_FLOAT_EQ(First(packets[0], 1).u, 3.0f / 8.0f);
  EXPECT_FLOAT_EQ(First(packets[0], 1).v, -2.0f / 8.0f);
  EXPECT_FLOAT_EQ(First(packets[0], 5).u, 11.0f / 8.0f);
  EXPECT_FLOAT_EQ(First(packets[0], 0).v, 6.0f / 8.0f);
}

}  // namespace
