// The buckets of an object layer: its pixel area cut into buckets of at most
// 256 x 256 pixels, each holding the objects whose parts reach into it, so
// that the drawing finds the objects of a view without walking the layer.
// Entries come out ordered by row, then column: the order they are drawn in.
#pragma once

#include <win32.h>

#include <cstdint>
#include <set>
#include <vector>

class CFieldLayer;
class CMapImageInfo;

// An object standing in a layer cell.
struct t_LayerCellEntry {
  int32_t x = 0;
  int32_t y = 0;
  int32_t nObject = 0;
};
// Row first, then column; one entry per cell.
struct t_LayerCellOrder {
  bool operator()(const t_LayerCellEntry& a, const t_LayerCellEntry& b) const {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  }
};
using t_LayerCellSet = std::set<t_LayerCellEntry, t_LayerCellOrder>;

class CFieldLayerBuckets {
 public:
  static constexpr int32_t kBucketSize = 256;  // what the map build asks for

  // Buckets no larger than the layer, rounded up to cover it; false (and no
  // buckets) for a size that is not positive.
  bool Init(int32_t nPixelWidth, int32_t nPixelHeight, int32_t nBucketWidth, int32_t nBucketHeight);
  bool IsBucket(int32_t nColumn, int32_t nRow) const;
  // column + columns x row; -1 when not a bucket.
  int32_t BucketIndex(int32_t nColumn, int32_t nRow) const;
  // Null for an index out of range.
  const t_LayerCellSet* GetBucket(int32_t nIndex) const;
  // Adds the entry unless the bucket holds one for its cell.
  void Insert(int32_t nBucket, const t_LayerCellEntry& entry);
  // Enters every object of the layer in every bucket its parts' pixel
  // extent touches.
  void Fill(const CFieldLayer& layer, int32_t nCellWidth, int32_t nCellHeight, const CMapImageInfo& info);
  // The objects of the buckets under a pixel rectangle, each once. False only
  // without buckets; a rectangle off the layer gives an empty set.
  static bool Collect(t_LayerCellSet& out, const CFieldLayerBuckets* pBuckets, const RECT& rcPixels);

  int32_t GetColumns() const { return m_nColumns; }
  int32_t GetRows() const { return m_nRows; }
  int32_t GetBucketCount() const { return m_nBucketCount; }
  int32_t GetBucketWidth() const { return m_nBucketWidth; }
  int32_t GetBucketHeight() const { return m_nBucketHeight; }

 private:
  // The buckets of a rectangle inside the layer: the lower ends divided down,
  // the upper ends rounded up, both kept inside the grid.
  void Range(const RECT& rc, RECT* pBuckets) const;

  std::vector<t_LayerCellSet> m_Buckets;  // row by row
  int32_t m_nPixelWidth = 0;
  int32_t m_nPixelHeight = 0;
  int32_t m_nBucketWidth = 0;
  int32_t m_nBucketHeight = 0;
  int32_t m_nColumns = 0;
  int32_t m_nRows = 0;
  int32_t m_nBucketCount = 0;
};
