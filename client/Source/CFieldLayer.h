// One layer or extra grid of a field map in memory: a grid of i32 values
// (tile or object indexes, -1 for an empty cell, or the values of an extra
// grid), its id (the layer type or the chunk id), the scroll of a scrolling
// layer, and for an object layer the buckets that find its objects by area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CFieldLayerBuckets;

class CFieldLayer {
 public:
  enum : int32_t { TYPE_TILES = 0, TYPE_OBJECTS = 1, TYPE_SCROLL = 3 };

  CFieldLayer();
  ~CFieldLayer();
  CFieldLayer(CFieldLayer&&) noexcept;
  CFieldLayer& operator=(CFieldLayer&&) noexcept;

  // Sizes (negative ones count as 0), id and scroll offsets 0; cells that
  // existed keep their values, new ones get the fill value. True.
  bool Init(int32_t nWidth, int32_t nHeight, int32_t nId, int32_t nFill);
  // The value at a cell; -1 outside the layer.
  int32_t GetCell(int32_t x, int32_t y) const;
  // Stores a value; nothing outside the layer.
  void SetCell(int32_t x, int32_t y, int32_t nValue);
  // Gives the layer empty buckets when it has none. True.
  bool CreateBuckets();

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  int32_t GetId() const { return m_nId; }
  CFieldLayerBuckets* GetBuckets() const { return m_pBuckets.get(); }

  float m_fScrollSpeedX = 0.0f;  // pixels per second
  float m_fScrollSpeedY = 0.0f;
  float m_fScrollX = 0.0f;  // pixels; grows without bound, the drawing wraps it
  float m_fScrollY = 0.0f;

 private:
  std::vector<int32_t> m_Cells;  // row by row
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nId = 0;
  std::unique_ptr<CFieldLayerBuckets> m_pBuckets;
};
