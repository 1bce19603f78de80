/*
 * Divides a map's pixel area into a grid of buckets, so that the objects near a rectangle are
 * found without scanning the layer. Init sets up the grid, Fill files each object under the
 * buckets its parts cover, and Collect gathers the entries for an area. Both use Range to go from
 * pixels to buckets, so filing and finding agree on the edges.
 */
#include "CFieldLayerBuckets.h"

#include "CFieldLayer.h"
#include "CMapImageInfo.h"

#include <Sys_CNRect.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A pixel coordinate of a cell edge, kept in 32 bits.
LONG PixelOf(int64_t nCells, int32_t nCellSize) {
  // Multiplied in 64 bits and then clamped, so a far cell stays at the limit instead of wrapping
  // to the other side.
  const int64_t v = nCells * nCellSize;
  return static_cast<LONG>(
      std::clamp<int64_t>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// The union of the pixel rectangles of an object's parts standing in (x, y).
qvk::CNRect ObjectPixels(const CMapImageInfo& info, const t_MapObject& object, int32_t x, int32_t y,
                         int32_t cw, int32_t ch) {
  qvk::CNRect extent;
  t_MapPart part;
  for (int32_t k = 0; k < object.nParts; ++k) {
    if (!info.GetPart(object, k, &part)) continue;
    const int64_t left = int64_t{x} - part.nAnchorX, top = int64_t{y} - part.nAnchorY;
    const qvk::CNRect rc(PixelOf(left, cw), PixelOf(top, ch), PixelOf(left + part.nWidth, cw),
                         PixelOf(top + part.nHeight, ch));
    qvk::CNRect both;
    both.UnionRect(&extent, &rc);
    extent = both;
  }
  return extent;
}

// Rectangles meet when they overlap or only touch.
bool Meets(const RECT& a, const RECT& b) {
  return !qvk::CNRect(a).IsRectEmpty() && !qvk::CNRect(b).IsRectEmpty() && a.left <= b.right &&
         a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

}  // namespace

bool CFieldLayerBuckets::Init(int32_t nPixelWidth, int32_t nPixelHeight, int32_t nBucketWidth,
                              int32_t nBucketHeight) {
  m_Buckets.clear();
  // Zeroed before the checks, so a failed Init leaves a grid without buckets and not a
  // half-changed one.
  m_nPixelWidth = m_nPixelHeight = m_nBucketWidth = m_nBucketHeight = 0;
  m_nColumns = m_nRows = m_nBucketCount = 0;
  if (nPixelWidth <= 0 || nPixelHeight <= 0 || nBucketWidth <= 0 || nBucketHeight <= 0) return false;
  m_nPixelWidth = nPixelWidth;
  m_nPixelHeight = nPixelHeight;
  m_nBucketWidth = std::min(nBucketWidth, nPixelWidth);
  m_nBucketHeight = std::min(nBucketHeight, nPixelHeight);
  // Rounded up so that a partial bucket covers the rest: 1000 pixels with 256-pixel buckets give
  // 1255 / 256 = 4 columns.
  m_nColumns = static_cast<int32_t>((int64_t{nPixelWidth} + m_nBucketWidth - 1) / m_nBucketWidth);
  m_nRows = static_cast<int32_t>((int64_t{nPixelHeight} + m_nBucketHeight - 1) / m_nBucketHeight);
  m_nBucketCount = m_nColumns * m_nRows;
  m_Buckets.resize(static_cast<size_t>(m_nBucketCount));
  return true;
}

bool CFieldLayerBuckets::IsBucket(int32_t nColumn, int32_t nRow) const {
  return nColumn >= 0 && nColumn < m_nColumns && nRow >= 0 && nRow < m_nRows;
}

int32_t CFieldLayerBuckets::BucketIndex(int32_t nColumn, int32_t nRow) const {
  // Insert and GetBucket accept the -1 and treat it as no bucket.
  return IsBucket(nColumn, nRow) ? nColumn + m_nColumns * nRow : -1;
}

const t_LayerCellSet* CFieldLayerBuckets::GetBucket(int32_t nIndex) const {
  return nIndex >= 0 && nIndex < m_nBucketCount ? &m_Buckets[static_cast<size_t>(nIndex)] : nullptr;
}

void CFieldLayerBuckets::Insert(int32_t nBucket, const t_LayerCellEntry& entry) {
  if (nBucket >= 0 && nBucket < m_nBucketCount) m_Buckets[static_cast<size_t>(nBucket)].insert(entry);
}

// Both ends of the range are inclusive, and the far end is rounded up so that touching counts:
// with 256-pixel buckets, a right edge of 256 gives bucket 1, and 257 gives 2. The result is
// capped at the last bucket. The bucket sizes must not be 0 here.
void CFieldLayerBuckets::Range(const RECT& rc, RECT* pBuckets) const {
  const auto up = [](LONG edge, int32_t size) {
    return static_cast<LONG>(std::trunc((static_cast<double>(edge) + size - 1.0) / size));
  };
  pBuckets->left = rc.left / m_nBucketWidth;
  pBuckets->top = rc.top / m_nBucketHeight;
  pBuckets->right = std::min<LONG>(up(rc.right, m_nBucketWidth), m_nColumns - 1);
  pBuckets->bottom = std::min<LONG>(up(rc.bottom, m_nBucketHeight), m_nRows - 1);
}

void CFieldLayerBuckets::Fill(const CFieldLayer& layer, int32_t nCellWidth, int32_t nCellHeight,
                              const CMapImageInfo& info) {
  const qvk::CNRect bounds(0, 0, m_nPixelWidth, m_nPixelHeight);
  t_MapObject object;
  for (int32_t y = 0; y < layer.GetHeight(); ++y) {
    for (int32_t x = 0; x < layer.GetWidth(); ++x) {
      const int32_t index = layer.GetCell(x, y);
      if (index == -1 || !info.GetObject(index, &object)) continue;
      const qvk::CNRect extent = ObjectPixels(info, object, x, y, nCellWidth, nCellHeight);
      qvk::CNRect clipped;
      // An object wholly outside the map is filed nowhere. Clipping also keeps negative
      // coordinates out of Range.
      if (!clipped.IntersectRect(&extent, &bounds)) continue;
      RECT range;
      Range(clipped, &range);
      // The same entry goes into every bucket of the range and names the object's own cell, so any
      // one of them leads back to it.
      for (LONG row = range.top; row <= range.bottom; ++row)
        for (LONG column = range.left; column <= range.right; ++column)
          Insert(BucketIndex(column, row), {x, y, index});
    }
  }
}

bool CFieldLayerBuckets::Collect(t_LayerCellSet& out, const CFieldLayerBuckets* pBuckets,
                                 const RECT& rcPixels) {
  out.clear();
  if (!pBuckets) return false;
  const qvk::CNRect bounds(0, 0, pBuckets->m_nPixelWidth, pBuckets->m_nPixelHeight);
  // This is still a success, with an empty result; false is kept for a layer that has no buckets.
  // A grid that was never set up has empty bounds and also leaves here, before Range would divide
  // by zero.
  if (!Meets(rcPixels, bounds)) return true;
  qvk::CNRect clipped;
  clipped.IntersectRect(&rcPixels, &bounds);
  RECT range;
  pBuckets->Range(clipped, &range);
  for (LONG row = range.top; row <= range.bottom; ++row) {
    for (LONG column = range.left; column <= range.right; ++column) {
      const t_LayerCellSet* bucket = pBuckets->GetBucket(pBuckets->BucketIndex(column, row));
      if (bucket) out.insert(bucket->begin(), bucket->end());
    }
  }
  return true;
}
