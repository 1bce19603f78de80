// The field draw batch on the software device: the sample town's ground
// drawn as the map's cells say, packets grouped and passes chosen by the
// drawing rules, quads left out by depth, and the blend operations the
// device must report before subtractive tiles are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "CFieldMapData.h"
#include "CFieldView.h"
#include "FieldMapFiles.h"
#include "FloorFixture.h"
#include "FramePicture.h"

#include <DX9_NDxStateCache.h>

namespace {

using namespace floortest;
using zorvtest::MapdFile;
using zorvtest::MapiFile;

constexpr uint32_t kBackground = 0xFF000000;
constexpr RECT kViewport{0, 0, 800, 600};
constexpr uint32_t kGrass = 0xFF3C8C32, kRoad = 0xFFB4A078, kWater = 0xFF2850C8;

class FieldDrawBatchTest : public FloorFixture {
 protected:
  // The floor of the map at the stem, its view with the camera's point at
  // the screen's centre, and its tile textures made.
  CFloorCl* Enter(const std::string& stem, qvk::CNVec2 camera) {
    CFloorCl* floor = manager->CreateFloor(Desc(1, stem));
    if (!floor) return nullptr;
    view = &floor->m_DrawCtx.m_FieldView;
    SetFieldView(*view, *floor->m_FieldMap, camera, 1.0f, kViewport, {400, 300}, 0xFFFFFFFF, 0);
    floor->m_DrawCtx.m_DrawBatch.BuildFromMap(*view, *floor->m_FieldMap, true);
    fileSys->WaitAll(true);
    return floor;
  }
  // One frame of the batch, its thirteen lists drawn in pass order.
  std::vector<uint32_t> DrawFrame(CFloorCl& floor, uint32_t dwTime, uint32_t dwFlags) {
    CFieldDrawBatch& batch = floor.m_DrawCtx.m_DrawBatch;
    ZSortDrawListPool& lists = floor.m_DrawCtx.m_ListsA;
    ClearZSortDrawLists(lists);
    batch.ResetFrame();
    batch.Draw(lists, *view, *floor.m_FieldMap, dwTime, dwFlags);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device_->BeginScene();
    qvk::NDxSetRenderState(device_, D3DRS_LIGHTING, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_ZENABLE, FALSE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHATESTENABLE, TRUE);
    qvk::NDxSetRenderState(device_, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    for (auto& list : lists) {
      list->Sort();
      EXPECT_EQ(list->Draw(reinterpret_cast<uintptr_t>(device_)), 0);
    }
    device_->EndScene();
    return Frame();
  }
  // How many packets each of the thirteen passes got this frame.
  static std::vector<int32_t> PassCounts(CFloorCl& floor) {
    std::vector<int32_t> out;
    for (auto& list : floor.m_DrawCtx.m_ListsA) out.push_back(list->GetCount());
    return out;
  }
  // The triangles of this frame's packets in the order they were made.
  static std::vector<uint32_t> Triangles(CFloorCl& floor) {
    std::vector<uint32_t> out;
    for (const qvk::t_NDrawVertexBatch& packet : floor.m_DrawCtx.m_DrawBatch.GetPackets())
      out.push_back(packet.m_nPrimitiveCount);
    return out;
  }

  CFieldView* view = nullptr;
};

// The town's ground without its objects: every cell in view painted in its
// tile's colour where the camera puts it; the pond, under its additive
// glint, is brighter than its water.
TEST_F(FieldDrawBatchTest, TheTownsGroundIsDrawnAsItsCellsSay) {
  using L = zorvtest::SampleTownLayout;
  CFloorCl* floor = Enter("map/town", {400.0f, 256.0f});
  ASSERT_NE(floor, nullptr);
  const std::vector<uint32_t> frame = DrawFrame(*floor, 0, CFieldDrawBatch::DRAW_NO_OBJECTS);
  // Field pixel (x, y) lands on screen (x, y + 44).
  FramePicture picture(kBackground);
  for (int32_t y = 0; y < L::kHeight; ++y) {
    for (int32_t x = 0; x < L::kWidth; ++x) {
      const bool pond = x >= L::kPondLeft && x <= L::kPondRight && y >= L::kPondTop && y <= L::kPondBottom;
      const bool road = y == L::kRoadRow || x == L::kRoadColumn;
      const RECT cell{x * 64, y * 32 + 44, x * 64 + 64, y * 32 + 76};
      picture.Paint(cell, pond ? kWater : road ? kRoad : kGrass);
      if (pond) picture.Ignore(cell);
    }
  }
  picture.Expect(frame);
  const RECT pond{L::kPondLeft * 64, L::kPondTop * 32 + 44, (L::kPondRight + 1) * 64, (L::kPondBottom + 1) * 32 + 44};
  EXPECT_EQ(FramePicture::Count(frame, pond, kWater), 0) << "the glint lies on all of the water";
  const uint32_t lit = frame[size_t(pond.top + 5) * 800 + size_t(pond.left + 5)];
  EXPECT_GT(lit & 0xFF, kWater & 0xFF);
}

// A map of 8 x 8 cells for the grouping and pass rules: one row of tiles.
struct RowMap {
  MapdFile mapd;
  MapiFile mapi;
  std::vector<zorvtest::BnkdImage> images;
};

RowMap Row(const std::vector<int32_t>& cells, std::vector<zorvtest::MapiTile> tiles) {
  RowMap map;
  map.mapd.cellWidth = 8;
  map.mapd.cellHeight = 8;
  map.mapd.gridWidth = static_cast<int32_t>(cells.size());
  map.mapd.gridHeight = 1;
  zorvtest::MapdBlock layer{0, 0, map.mapd.gridWidth, 1, 0, 0, cells};
  map.mapd.layers = {layer};
  map.mapi.bandWidth = 1;
  map.mapi.tiles = std::move(tiles);
  zorvtest::BnkdImage blended = zorvtest::BnkdSolid("argb", 8, 8, 0xFFFF0000);
  zorvtest::BnkdImage plain = zorvtest::BnkdSolid("xrgb", 8, 8, 0xFF00FF00);
  plain.format = D3DFMT_X8R8G8B8;
  map.images = {blended, plain};
  return map;
}

void WriteRow(const ScratchFolder& folder, const RowMap& map) {
  zorvtest::WriteFieldMapFiles(folder, "data/map/row", map.mapd, map.mapi, map.images);
}

TEST_F(FieldDrawBatchTest, SixtyEqualQuadsMakeTwoPacketsOf102And18Triangles) {
  WriteRow(folder, Row(std::vector<int32_t>(60, 0), {{0}}));
  CFloorCl* floor = Enter("map/row", {240.0f, 4.0f});
  ASSERT_NE(floor, nullptr);
  DrawFrame(*floor, 0, 0);
  EXPECT_EQ(Triangles(*floor), (std::vector<uint32_t>{102, 18}));
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "an alpha-format texture is never opaque: pass 2";
}

// Passes by alpha byte, blend byte and the texture's format.
TEST_F(FieldDrawBatchTest, PassesFollowAlphaBlendAndTextureFormat) {
  // Tiles: opaque on X8R8G8B8, opaque on A8R8G8B8, half alpha, additive and
  // reverse-subtract on A8R8G8B8, additive on X8R8G8B8 (opaque comes first).
  WriteRow(folder, Row({0, 1, 2, 3, 4, 5}, {{1},
                                            {0},
                                            {1, 0, 0, 0, -1, 0, 0x80},
                                            {0, 0, 0, 0, -1, 0, 0xFF, 1},
                                            {0, 0, 0, 0, -1, 0, 0xFF, 2},
                                            {1, 0, 0, 0, -1, 0, 0xFF, 1}}));
  CFloorCl* floor = Enter("map/row", {24.0f, 4.0f});
  ASSERT_NE(floor, nullptr);
  DrawFrame(*floor, 0, 0);
  EXPECT_EQ(Triangles(*floor), (std::vector<uint32_t>{2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(PassCounts(*floor), (std::vector<int32_t>{0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const auto& first = floor->m_DrawCtx.m_DrawBatch.GetPackets().front();
  EXPECT_EQ(first.m_byAlphaRef, 0x80) << "the opaque tile";
  EXPECT_EQ(first.m_dwAddressMode, static_cast<uint32_t>(D3DTADDRESS_CLAMP));
}

// Without D3DPMISCCAPS_BLENDOP in the device's caps, tiles of blend byte 2 or
// more are not drawn; the software device reports it, and draws them.
TEST_F(FieldDrawBatchTest, SubtractiveTilesNeedTheDevicesBlendOperations) {
  ASSERT_TRUE(graphics_.m_d3dCaps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP);
  WriteRow(folder, Row({0, 1}, {{1, 0, 0, 0, -1, 0, 0xFF, 2}, {1}}));
  CFloorCl* floor = Enter("map/row", {8.0f, 4.0f});
  ASSERT_NE(floor, nullptr);
  DrawFrame(*floor, 0, 0);
  EXPECT_EQ(floor->m_DrawCtx.m_DrawBatch.GetPackets().size(), 2u);
  graphics_.m_d3dCaps.PrimitiveMiscCaps &= ~DWORD{D3DPMISCCAPS_BLENDOP};
  DrawFrame(*floor, 0, 0);
  ASSERT_EQ(floor->m_DrawCtx.m_DrawBatch.GetPackets().size(), 1u);
  EXPECT_EQ(floor->m_DrawCtx.m_DrawBatch.GetPackets().front().m_byBlendMode, 0);
}

// Depths of a quad's top and bottom: both below 0 or both above 1 leave it
// out; one below and one above draw it.
TEST_F(FieldDrawBatchTest, QuadsWhollyOutsideTheDepthRangeAreLeftOut) {
  WriteRow(folder, Row({0}, {{1}}));
  CFloorCl* floor = Enter("map/row", {4.0f, 4.0f});
  ASSERT_NE(floor, nullptr);
  // Depth = (screen y - Y0) kY + L kL + kA + kB; the cell spans screen y 295.5 to 303.5.
  view->m_fDepthSlope = 0.25f;
  view->m_fHeightDepth = 0.0f;
  view->m_fDepthTopBand = 0.0f;
  struct Case {
    float base;
    size_t packets;
  } cases[] = {{0.0f, 1}, {0.5f, 1}, {-1.0f, 0}, {2.25f, 0}};
  for (const Case& c : cases) {
    // Without the base: (295.5 - 300) 0.25 = -1.125 at the top, 0.875 at the
    // bottom; a base of 0.5 puts one below 0 and one above 1.
    view->m_fDepthBase = c.base;
    DrawFrame(*floor, 0, 0);
    EXPECT_EQ(floor->m_DrawCtx.m_DrawBatch.GetPackets().size(), c.packets) << "base " << c.base;
  }
}

TEST_F(FieldDrawBatchTest, AViewShowingNoCellMakesNoPacket) {
  WriteRow(folder, Row({0, 0}, {{1}}));
  CFloorCl* floor = Enter("map/row", {5000.0f, 5000.0f});
  ASSERT_NE(floor, nullptr);
  DrawFrame(*floor, 0, 0);
  EXPECT_TRUE(floor->m_DrawCtx.m_DrawBatch.GetPackets().empty());
}

}  // namespace
