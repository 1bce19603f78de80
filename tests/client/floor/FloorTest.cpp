// Floors and the floor manager on the sample town: a floor built from its
// description, ids held once, the map cache by cache mode and memory, the
// purge ages of the tile images, and everything given back when the floors
// and the cache go; the floor's actor list, run by its update and left by its
// actors when the floor goes.
#include <gtest/gtest.h>

#include <layer/memory_status.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AssertRecorder.h"
#include "CActorCl.h"
#include "CActorListCl.h"
#include "CActorManagerCl.h"
#include "CFieldMapData.h"
#include "CImageBankHandle.h"
#include "CRouteMover.h"
#include "CRoutePath.h"
#include "CRouteSearcher.h"
#include "FloorFixture.h"
#include "t_ActorCreateInfo.h"

namespace {

using namespace floortest;

class FloorTest : public FloorFixture {
 protected:
  void TearDown() override {
    layer::SetTestAvailablePhysicalMemory(std::nullopt);
    FloorFixture::TearDown();
  }
};

TEST_F(FloorTest, AFloorIsBuiltFromItsDescription) {
  t_FloorDesc desc = Desc(0x101);
  desc.dwAltMapId1 = 7;
  desc.dwAltMapId2 = 8;
  desc.dwFlags = t_FloorDesc::FLAG_SHOW_POSITION;
  desc.dwMusicVolume = 40;
  desc.strMusic = "bgm/town.ogg";
  CFloorCl* floor = manager->CreateFloor(desc);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(manager->FindFloor(0x101), floor);
  EXPECT_EQ(manager->FindFloor(0x102), nullptr);
  EXPECT_TRUE(floor->m_bBuilt);
  EXPECT_EQ(floor->m_dwAltMapId1, 7u);
  EXPECT_EQ(floor->m_dwAltMapId2, 8u);
  EXPECT_EQ(floor->m_dwWord4, 0xFFFFFFFFu);
  EXPECT_EQ(floor->m_dwFlags, 1u);
  EXPECT_EQ(floor->m_dwMusicVolume, 40u);
  EXPECT_EQ(floor->m_strMusic, "bgm/town.ogg");
  EXPECT_EQ(floor->m_strName, u"町");
  ASSERT_TRUE(floor->m_FieldMap);
  EXPECT_TRUE(floor->m_FieldMap->IsBuilt());
  EXPECT_EQ(floor->m_FieldMap->GetMapData()->GetGridWidth(), zorvtest::SampleTownLayout::kWidth);
  ASSERT_NE(floor->m_FieldMap->GetBank(), nullptr);
  EXPECT_EQ(floor->m_RoutePool.GetCount(), CFloorCl::kSearchers);
  EXPECT_EQ(floor->m_RoutePool.GetRect().left, -26);
  EXPECT_EQ(floor->m_RoutePool.GetRect().bottom, 40);
  EXPECT_EQ(floor->m_DrawCtx.m_DrawBatch.GetArenaSize(), CFloorCl::kArenaBytes);
  EXPECT_EQ(floor->m_DrawCtx.m_ListsA.size(), 13u);
  // The floor's searchers know the town: from the crossroads to the north
  // gate (found, or still going when the machine is slow).
  CRoutePath path;
  const RouteSearchResult result = floor->m_RoutePool.Search(path, {24, 16}, {24, 0}, 0);
  EXPECT_TRUE(result == ROUTE_OK || result == ROUTE_PARTIAL) << result;
}

// A walker on the town's crossroads: the floor's update walks it, and the
// floor and the actor manager may go in either order.
TEST_F(FloorTest, TheFloorsActorListHoldsItsActorsAndItsUpdateRunsThem) {
  for (const bool floorFirst : {true, false}) {
    SCOPED_TRACE(floorFirst ? "floor first" : "actors first");
    auto actors = std::make_unique<CActorManagerCl>();
    t_FloorDesc desc = Desc(0x101);
    desc.pActorManager = actors.get();
    CFloorCl* floor = manager->CreateFloor(desc);
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->m_pActorList, nullptr);
    CActorListCl& list = *floor->m_pActorList;
    EXPECT_EQ(list.GetFieldMap(), floor->m_FieldMap->GetMapData());
    EXPECT_EQ(list.GetManager(), actors.get());
    t_ActorCreateInfo info;
    info.m_qwUid = 0x42;
    info.m_dwKind = CActorCl::KIND_PC;
    info.m_dwFloorId = 0x101;
    info.m_nCellX = 24;
    info.m_nCellY = 16;
    CActorCl* walker = list.Create(info);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->GetList(), &list);
    EXPECT_TRUE(walker->GetQuadLink()->IsLinked()) << "the list's quad tree covers the town";
    CWorldPath path;
    ASSERT_TRUE(walker->SearchWorldPath({24, 16}, {24, 10}, ROUTE_FLAG_NO_SLICE, &path));
    walker->GetMover()->SetPath(path);
    const float y0 = walker->m_fWorldY;
    floor->Update();
    EXPECT_LT(walker->m_fWorldY, y0) << "one frame's walk north";
    if (floorFirst) {
      manager->DeleteAllFloors();
      EXPECT_EQ(walker->GetList(), nullptr);
      EXPECT_FALSE(walker->GetQuadLink()->IsLinked());
      EXPECT_EQ(actors->Find(0x42), walker) << "the manager keeps its actors";
      actors.reset();
    } else {
      actors.reset();
      EXPECT_TRUE(floor->m_pActorList->GetActors().empty());
      manager->DeleteAllFloors();
    }
  }
}

TEST_F(FloorTest, AnIdAlreadyHeldYieldsNoFloorAndKeepsTheFirst) {
  CFloorCl* first = manager->CreateFloor(Desc(5));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->CreateFloor(Desc(5)), nullptr);
  EXPECT_EQ(manager->FindFloor(5), first);
  EXPECT_EQ(manager->GetFloorCount(), 1u);
  EXPECT_FALSE(manager->RegisterFloor(nullptr));
}

TEST_F(FloorTest, AMapThatCannotLoadFailsTheFloorAndLeavesNoCacheEntry) {
  struct Case {
    const char* name;
    const char* remove;
    bool reported;  // the file map reports a file it cannot load
  } cases[] = {{"no map data", "map/town.mpd", true}, {"no bank", "map/town.bnd", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zorvtest::WriteSampleTown(folder, "data");
    std::filesystem::remove(folder.Path() / "data" / c.remove);
    if (c.reported) testsupport::ExpectAssert(c.remove);
    EXPECT_EQ(manager->CreateFloor(Desc(9)), nullptr);
    EXPECT_EQ(manager->GetFloorCount(), 0u);
    EXPECT_FALSE(manager->FindCachedMap(9)) << "a failed map is not found again";
    EXPECT_EQ(manager->GetCacheSize(), 0u);
  }
  zorvtest::WriteSampleTown(folder, "data");
  EXPECT_NE(manager->CreateFloor(Desc(9)), nullptr) << "the next visit loads it again";
}

// FieldMapCacheMode: capacity 3 with bit 3, 2 with bit 2, else 1, and new
// maps cached only with one of them and MinimumCacheMode 0.
TEST_F(FloorTest, TheCacheModeDecidesCapacityAndWhetherMapsAreCached) {
  EXPECT_EQ(manager->GetCacheMode(), 15u);
  EXPECT_EQ(manager->GetCacheCapacity(), 3u);
  struct Case {
    uint32_t mode;
    int32_t minimum;
    uint32_t capacity;
    size_t cached;
  } cases[] = {{13, 0, 3, 1}, {4, 0, 2, 1}, {3, 0, 1, 0}, {0, 0, 1, 0}, {13, 1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " minimum " + std::to_string(c.minimum));
    manager->DeleteAllFloors();
    manager->ClearMapCache();
    options.SetInt(kOptMinimumCacheMode, c.minimum);
    manager->SetCacheMode(c.mode);
    EXPECT_EQ(manager->GetCacheCapacity(), c.capacity);
    ASSERT_NE(manager->CreateFloor(Desc(1)), nullptr);
    EXPECT_EQ(manager->GetCacheSize(), c.cached);
  }
}

// The cache keeps the most recently stored maps, never more than its
// capacity: a fourth floor pushes out the oldest.
TEST_F(FloorTest, TheMapCacheHoldsAtMostItsCapacityNewestFirst) {
  for (const uint32_t mode : {13u, 4u}) {
    SCOPED_TRACE(mode);
    manager->DeleteAllFloors();
    manager->ClearMapCache();
    manager->SetCacheMode(mode);
    const size_t capacity = manager->GetCacheCapacity();
    for (uint32_t id = 1; id <= 5; ++id) {
      ASSERT_NE(manager->CreateFloor(Desc(id)), nullptr);
      EXPECT_EQ(manager->GetCacheSize(), std::min<size_t>(id, capacity)) << "after floor " << id;
      manager->DeleteAllFloors();
    }
    for (size_t i = 0; i < capacity; ++i) EXPECT_EQ(manager->GetCachedFloorId(i), 5 - i) << i;
  }
}

// Entering a floor again finds its map in the cache: the same map, not
// loaded or built again, without the server's passage changes of before.
TEST_F(FloorTest, AFloorEnteredAgainTakesItsCachedMapWithoutPassageChanges) {
  manager->SetCacheMode(13);
  CFloorCl* floor = manager->CreateFloor(Desc(1));
  ASSERT_NE(floor, nullptr);
  CFieldMapCl* map = floor->m_FieldMap.Get();
  CFieldMapData* data = map->GetMapData();
  const uint8_t runs[] = {0, 100, 1, 1};  // the 101st node slot
  const int32_t w = data->GetGridWidth();
  const POINT slot{2 * (100 % w) + (100 / w) % 2, 100 / w};
  ASSERT_EQ(data->GetNodeAttr(slot.x, slot.y) & NODE_BLOCKED_MASK, 0u) << "open on the map";
  data->ApplyNodeRuns(runs, sizeof runs, NODE_DYNAMIC_BLOCKED);
  ASSERT_NE(data->GetNodeAttr(slot.x, slot.y) & NODE_BLOCKED_MASK, 0u) << "blocked by the server";
  manager->DeleteAllFloors();
  EXPECT_EQ(manager->GetCacheSize(), 1u) << "the cache outlives the floors";
  floor = manager->CreateFloor(Desc(1));
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->m_FieldMap.Get(), map);
  EXPECT_EQ(map->GetMapData(), data) << "not loaded again";
  EXPECT_EQ(data->GetNodeAttr(slot.x, slot.y) & NODE_BLOCKED_MASK, 0u) << "open again";
  EXPECT_TRUE(data->m_DynamicBlocks.empty());
  // A point the server closes by itself (message 275) is undone the same way.
  data->SetNodeAttr(slot.x, slot.y, NODE_DYNAMIC_BLOCKED);
  data->ResetDynamicBlocks();
  EXPECT_EQ(data->GetNodeAttr(slot.x, slot.y) & NODE_BLOCKED_MASK, 0u);
  // A second floor on another map leaves the first map cached.
  ASSERT_NE(manager->CreateFloor(Desc(2)), nullptr);
  EXPECT_EQ(manager->GetCachedFloorId(0), 2u);
  EXPECT_EQ(manager->GetCachedFloorId(1), 1u);
}

TEST_F(FloorTest, CachingOrdersMostRecentFirstAndDropsTheOldest) {
  auto map = [] { return qvk::TNref_ptr<CFieldMapCl>(new CFieldMapCl); };
  manager->SetCacheMode(8);
  for (uint32_t id : {1, 2, 3}) manager->CacheMap(id, map());
  manager->CacheMap(1, map());  // replaces its entry and moves it first
  EXPECT_EQ(manager->GetCacheSize(), 3u);
  EXPECT_EQ(manager->GetCachedFloorId(0), 1u);
  EXPECT_EQ(manager->GetCachedFloorId(1), 3u);
  EXPECT_EQ(manager->GetCachedFloorId(2), 2u);
  manager->CacheMap(4, map());
  EXPECT_EQ(manager->GetCachedFloorId(2), 3u) << "2 was the oldest";
  manager->SetCacheCapacity(1);
  EXPECT_EQ(manager->GetCacheSize(), 1u);
  EXPECT_EQ(manager->GetCachedFloorId(0), 4u);
}

TEST_F(FloorTest, ShortPhysicalMemoryEmptiesTheCacheBeforeANewMap) {
  auto map = [] { return qvk::TNref_ptr<CFieldMapCl>(new CFieldMapCl); };
  manager->CacheMap(1, map());
  manager->CacheMap(2, map());
  layer::SetTestAvailablePhysicalMemory(CFloorManagerCl::kLowPhysicalMemory);
  manager->CacheMap(3, map());
  EXPECT_EQ(manager->GetCacheSize(), 3u) << "exactly 32 MB is not short";
  layer::SetTestAvailablePhysicalMemory(CFloorManagerCl::kLowPhysicalMemory - 1);
  manager->CacheMap(4, map());
  EXPECT_EQ(manager->GetCacheSize(), 1u);
  EXPECT_EQ(manager->GetCachedFloorId(0), 4u);
}

// Frames after which a floor's unused tile images go, by cache mode and the
// minimum-cache option (the software device has texture memory to spare).
TEST_F(FloorTest, PurgeAgesFollowTheCacheModeAndTheMinimumCacheOption) {
  CFloorCl* floor = manager->CreateFloor(Desc(1));
  ASSERT_NE(floor, nullptr);
  struct Case {
    uint32_t mode;
    int32_t minimum;
    uint32_t frames;
  } cases[] = {{0, 0, 3600}, {1, 0, 36000}, {2, 0, 0},    {3, 0, 0},    {13, 0, 36000},
               {0, 1, 3600}, {1, 1, 3600},  {2, 1, 3600}, {15, 1, 3600}};
  for (const Case& c : cases) {
    manager->SetCacheMode(c.mode);
    options.SetInt(kOptMinimumCacheMode, c.minimum);
    EXPECT_EQ(floor->GetPurgeFrames(), c.frames) << "mode " << c.mode << " minimum " << c.minimum;
  }
}

// A tile image drawn once and then left is freed after the purge age, not before.
TEST_F(FloorTest, UpdatesFreeTileImagesUnusedForThePurgeAge) {
  manager->SetCacheMode(0);
  CFloorCl* floor = manager->CreateFloor(Desc(1));
  ASSERT_NE(floor, nullptr);
  CImageBankHandle* bank = floor->m_FieldMap->GetBank();
  ASSERT_NE(bank->GetTexture(0, 0, true), nullptr);
  const uint32_t loaded = bank->GetImageState(0);
  for (uint32_t i = 0; i < 3600; ++i) manager->UpdateAll();
  EXPECT_EQ(bank->GetImageState(0), loaded);
  manager->UpdateAll();
  EXPECT_NE(bank->GetImageState(0), loaded);
}

TEST_F(FloorTest, AMarkerOfAnIdAlreadyThereIsIgnored) {
  CFloorCl* floor = manager->CreateFloor(Desc(1));
  ASSERT_NE(floor, nullptr);
  floor->AddMarker(3, 4, 77, 1, 0);
  floor->AddMarker(9, 9, 77, 0, 1);
  floor->AddMarker(-5, 6, 78, 1, 1);
  ASSERT_EQ(floor->m_Markers.size(), 2u);
  EXPECT_EQ(floor->m_Markers[77].x, 3);
  EXPECT_EQ(floor->m_Markers[77].nShown, 1);
  EXPECT_EQ(floor->m_Markers[78].x, -5);
  floor->ClearMarkers();
  EXPECT_TRUE(floor->m_Markers.empty());
}

// Floors deleted and the cache emptied give every map and bank back (the
// sanitizer reports any memory left behind).
TEST_F(FloorTest, DeletedFloorsAndAnEmptiedCacheGiveTheirMapsAndBanksBack) {
  manager->SetCacheMode(13);
  ASSERT_NE(manager->CreateFloor(Desc(1)), nullptr);
  ASSERT_NE(manager->CreateFloor(Desc(2)), nullptr);
  EXPECT_EQ(banks.GetBankNum(), 1u) << "both floors share the town's bank";
  CFloorCl* floor = manager->FindFloor(2);
  floor->Clear();
  EXPECT_FALSE(floor->m_bBuilt);
  EXPECT_EQ(floor->m_dwFloorId, 0u);
  EXPECT_FALSE(floor->m_FieldMap);
  EXPECT_EQ(floor->m_RoutePool.GetCount(), 0);
  floor->Update();  // a cleared floor does nothing
  manager->DeleteAllFloors();
  EXPECT_EQ(banks.GetBankNum(), 1u) << "held by the cached maps";
  manager->ClearMapCache();
  EXPECT_EQ(banks.GetBankNum(), 0u);
  ASSERT_NE(manager->CreateFloor(Desc(3)), nullptr);
  manager.reset();  // floors first, then the cache
  EXPECT_EQ(banks.GetBankNum(), 0u);
}

}  // namespace
