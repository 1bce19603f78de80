// The buckets of an object layer: their grid, the objects a pixel rectangle
// collects, and how the map build enters its objects.
#include <gtest/gtest.h>

#include <vector>

#include "CFieldLayerBuckets.h"
#include "CFieldMapCl.h"
#include "CFieldMapData.h"
#include "FieldMapFiles.h"

namespace {

using namespace zorvtest;

using CellList = std::vector<std::pair<int32_t, int32_t>>;

CellList Cells(const t_LayerCellSet& set) {
  CellList cells;
  for (const t_LayerCellEntry& entry : set) cells.emplace_back(entry.x, entry.y);
  return cells;
}

TEST(LayerBucketsTest, BucketsCoverTheLayer) {
  struct Case {
    int32_t width, height, bucketWidth, bucketHeight, columns, rows;
  } cases[] = {{1000, 600, 256, 256, 4, 3}, {200, 100, 200, 100, 1, 1}, {512, 256, 256, 256, 2, 1}};
  for (const Case& c : cases) {
    CFieldLayerBuckets buckets;
    ASSERT_TRUE(buckets.Init(c.width, c.height, 256, 256));
    EXPECT_EQ(buckets.GetBucketWidth(), c.bucketWidth) << c.width;
    EXPECT_EQ(buckets.GetBucketHeight(), c.bucketHeight) << c.width;
    EXPECT_EQ(buckets.GetColumns(), c.columns) << c.width;
    EXPECT_EQ(buckets.GetRows(), c.rows) << c.width;
    EXPECT_EQ(buckets.GetBucketCount(), c.columns * c.rows);
    EXPECT_EQ(buckets.BucketIndex(c.columns - 1, c.rows - 1), c.columns * c.rows - 1);
    EXPECT_EQ(buckets.BucketIndex(c.columns, 0), -1);
    EXPECT_EQ(buckets.BucketIndex(0, -1), -1);
    EXPECT_NE(buckets.GetBucket(c.columns * c.rows - 1), nullptr);
    EXPECT_EQ(buckets.GetBucket(c.columns * c.rows), nullptr);
    EXPECT_EQ(buckets.GetBucket(-1), nullptr);
  }
  CFieldLayerBuckets empty;
  EXPECT_FALSE(empty.Init(0, 100, 256, 256)) << "a layer without pixels";
  EXPECT_EQ(empty.GetBucketCount(), 0);
}

// A 1024 x 512 layer: 4 x 2 buckets; bucket b holds the object at (b, b).
TEST(LayerBucketsTest, ARectangleCollectsTheBucketsUnderIt) {
  CFieldLayerBuckets buckets;
  ASSERT_TRUE(buckets.Init(1024, 512, 256, 256));
  for (int32_t b = 0; b < 8; ++b) buckets.Insert(b, {b, b, b});
  struct Case {
    RECT rc;
    std::vector<int32_t> objects;
  } cases[] = {
      {{256, 0, 512, 256}, {1, 2, 5, 6}},  // the upper ends go one bucket past an exact border
      {{10, 10, 20, 20}, {0, 1, 4, 5}},   {{-10, 0, 0, 10}, {0, 4}},  // touching the layer's edge counts
      {{2000, 0, 3000, 100}, {}},         {{-100, -100, 5000, 5000}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    t_LayerCellSet out;
    EXPECT_TRUE(CFieldLayerBuckets::Collect(out, &buckets, c.rc));
    std::vector<int32_t> objects;
    for (const t_LayerCellEntry& entry : out) objects.push_back(entry.nObject);
    EXPECT_EQ(objects, c.objects) << c.rc.left << "," << c.rc.top;
  }
  t_LayerCellSet out{{1, 1, 1}};
  EXPECT_FALSE(CFieldLayerBuckets::Collect(out, nullptr, {0, 0, 10, 10}));
  EXPECT_TRUE(out.empty());
}

TEST(LayerBucketsTest, EntriesComeOnceByRowThenColumn) {
  CFieldLayerBuckets buckets;
  ASSERT_TRUE(buckets.Init(512, 512, 256, 256));
  for (int32_t b = 0; b < 4; ++b) buckets.Insert(b, {3, 3, 9});  // one object in four buckets
  buckets.Insert(3, {0, 2, 1});
  buckets.Insert(0, {5, 1, 2});
  buckets.Insert(0, {5, 1, 7});  // the same cell again: kept once
  t_LayerCellSet out;
  ASSERT_TRUE(CFieldLayerBuckets::Collect(out, &buckets, {0, 0, 512, 512}));
  EXPECT_EQ(Cells(out), (CellList{{5, 1}, {0, 2}, {3, 3}}));
  EXPECT_EQ(out.begin()->nObject, 2);
}

// A 10 x 10 map of 64 x 32 cells (640 x 320 pixels: 3 x 2 buckets). Object 0
// is a 3 x 3 part, object 1 a part of 1 x 1 anchored one cell right.
TEST(LayerBucketsTest, TheBuildEntersObjectsWhereTheirPartsReach) {
  FieldMapFolder files;
  MapdFile mapd;
  mapd.gridWidth = mapd.gridHeight = 10;
  mapd.layers = {MapdGridBlock(0, 10, 10, 0), MapdGridBlock(1, 10, 10, -1)};
  mapd.layers[1].cells[9 * 10 + 9] = 0;  // reaches past the right and bottom edges
  mapd.layers[1].cells[0 * 10 + 5] = 1;  // reaches back into bucket column 0
  mapd.layers[1].cells[1 * 10 + 1] = 2;  // no such object
  MapiFile mapi;
  mapi.tiles = {{0}};
  mapi.objects = {{0, 0, 3, 3, {{0, 3, 3, 0, 0, {}}}}, {0, 0, 1, 1, {{0, 1, 1, 1, 0, {}}}}};
  files.Write("map/objects", mapd, mapi);
  CFieldMapCl map;
  ASSERT_EQ(files.LoadAndBuild(map, "map/objects"), 1);
  const CFieldLayerBuckets* buckets = map.GetMapData()->GetLayer(1)->GetBuckets();
  ASSERT_NE(buckets, nullptr);
  ASSERT_EQ(buckets->GetColumns(), 3);
  ASSERT_EQ(buckets->GetRows(), 2);
  std::vector<CellList> byBucket;
  for (int32_t b = 0; b < 6; ++b) byBucket.push_back(Cells(*buckets->GetBucket(b)));
  // Object 1 covers pixels 256-320 of row 0: columns 1 and 2 (the rounded-up end), rows 0 and 1.
  EXPECT_EQ(byBucket[0], CellList{});
  EXPECT_EQ(byBucket[1], (CellList{{5, 0}}));
  EXPECT_EQ(byBucket[2], (CellList{{5, 0}}));
  EXPECT_EQ(byBucket[3], CellList{});
  EXPECT_EQ(byBucket[4], (CellList{{5, 0}}));
  EXPECT_EQ(byBucket[5], (CellList{{5, 0}, {9, 9}})) << "the last column and row, never beyond";
  t_LayerCellSet out;
  ASSERT_TRUE(CFieldLayerBuckets::Collect(out, buckets, {600, 300, 640, 320}));
  EXPECT_EQ(Cells(out), (CellList{{5, 0}, {9, 9}}));
}

}  // namespace
