// The map data of one field map ("MAPD", version 3): the image is read whole
// and used in place (a cell grid, layer blocks in drawing order and chunks:
// cell attributes, area words and extra grids), and once the field map is
// built (CFieldMap) everything derived from it: the cell records, the route
// lattice with its node attributes, the lattice regions, the layers and the
// extra grids.
//
// The route lattice has a point at every cell centre (even points) and at
// every inner cell corner (odd points); a node record per point says whether
// it is blocked and which of its eight steps are allowed. World positions are
// map pixels (x right, y down).
//
// Bad files: an image whose magic, version or grid is unusable (cell sizes
// of 0, negative grid sizes, more than kMaxCells cells, kMaxValues layer
// values or kMaxPixels pixels across) ends in error; a layer block or chunk that does not fit the file is
// left out (its layer stays empty) and named in the log when the image is
// first checked. Out-of-range coordinates never fault.
#pragma once

#include "CFieldLayer.h"
#include "CFieldRegionGrid.h"
#include "CSharedDataImage.h"
#include "CellShape.h"
#include "RouteNode.h"

#include <Sys_CNVec.h>
#include <win32.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvk {
class CNSharedFileMap;
}

// A cell of the grid.
struct t_FieldCell {
  enum : uint32_t { ATTR_BLOCKED = 0x01, ATTR_OPEN = 0x10 };
  uint32_t dwAttr = 0;  // scratch of the build
  uint32_t dwArea = 0;  // the chunk-4 value
  uint16_t wShade = 0;  // bits 0-2: left, middle and right shade bands
  uint16_t wSpare = 0;
};

// A layer block or chunk of the image.
struct t_GridBlock {
  uint32_t dwId = 0;  // layer type or chunk id
  uint32_t dwFlags = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  float fSpeedX = 0.0f;  // scrolling layers, pixels per second
  float fSpeedY = 0.0f;
  uint32_t dwCells = 0;  // offset of the first value
};

// A record of the server's passage changes; its first word is a lattice
// point packed as x in bits 0-15 and y in bits 16-31.
struct t_DynamicBlock {
  uint32_t dwPoint = 0;
};

class CFieldMapData {
 public:
  static constexpr int64_t kMaxCells = 1 << 20;
  static constexpr int64_t kMaxValues = 1 << 24;
  static constexpr int64_t kMaxPixels = 1 << 29;
  enum : uint32_t { CHUNK_BLOCKS = 2, CHUNK_AREAS = 4, CHUNK_FIRST_GRID = 1000 };
  enum : uint32_t { LAYER_MARK_2 = 0x2, LAYER_MARK_4 = 0x4 };

  CFieldMapData() = default;
  ~CFieldMapData();
  CFieldMapData(const CFieldMapData&) = delete;
  CFieldMapData& operator=(const CFieldMapData&) = delete;

  // --- Loading (the image in place) ---
  // Clears, then requests the file (shared by name; with bWait loaded at
  // once and polled). False for no map or no name, and with the error set
  // when the request gives no handle.
  bool Load(const char* pszFileName, qvk::CNSharedFileMap* pMap, bool bWait);
  // -1 error (for good), 0 still loading, 1 ready (also when nothing was
  // requested). Polling again after success checks again and gives 1.
  int32_t PollMapd();
  // Releases the file; sizes 0, no error, nodes, cells and dynamic blocks
  // emptied. Layers, grids and regions wait for the next build.
  void Clear();
  bool IsError() const { return m_File.IsError(); }
  bool IsLoaded() const { return m_pImage != nullptr; }
  const std::string& GetFileName() const { return m_File.GetName(); }

  // The image's header; 0 without an image.
  int32_t GetImageCellWidth() const;
  int32_t GetImageCellHeight() const;
  int32_t GetImageGridWidth() const;
  int32_t GetImageGridHeight() const;
  int32_t GetImageLayerCount() const;
  int32_t GetImageChunkCount() const;
  // A layer block or chunk that fits the file; false otherwise.
  bool GetLayerBlock(int32_t nIndex, t_GridBlock* pOut) const;
  bool GetChunkBlock(int32_t nIndex, t_GridBlock* pOut) const;
  // A value of a block read by GetLayerBlock or GetChunkBlock; -1 outside it.
  int32_t GetBlockCell(const t_GridBlock& block, int32_t x, int32_t y) const;

  // --- The built map ---
  // Stores the geometry and gives zeroed cells and nodes and empty layers. True.
  bool Init(int32_t nGridWidth, int32_t nGridHeight, int32_t nCellWidth, int32_t nCellHeight,
            int32_t nLayerCount, int32_t nBandWidth, int32_t nObjectLayerPos, int32_t nLastMark2,
            int32_t nLastMark4);
  // n empty extra grids. True.
  bool SetGridCount(int32_t n);
  // Null for an index out of range.
  CFieldLayer* GetLayer(int32_t nIndex);
  const CFieldLayer* GetLayer(int32_t nIndex) const;
  CFieldLayer* GetGrid(int32_t nIndex);
  const CFieldLayer* GetGrid(int32_t nIndex) const;
  int32_t GetLayerCount() const { return static_cast<int32_t>(m_Layers.size()); }
  int32_t GetGridCount() const { return static_cast<int32_t>(m_Grids.size()); }
  // The first extra grid of a chunk id; null when none.
  CFieldLayer* FindGrid(int32_t nId);
  const CFieldLayer* FindGrid(int32_t nId) const;
  // The chunk-2 (attributes) or chunk-4 (areas) value of a cell; none without
  // the chunk, outside the grid or past chunk 2's own cell count.
  std::optional<int32_t> GetChunkCell2(int32_t x, int32_t y) const;
  std::optional<int32_t> GetChunkCell4(int32_t x, int32_t y) const;
  // Null outside the grid.
  t_FieldCell* GetCell(int32_t cx, int32_t cy);
  // Moves the scrolling layers by the time since the last call (the first
  // call after a load only starts the clock).
  void UpdateLayerScroll();

  // --- Lattice (points of equal parity inside the lattice) ---
  bool IsLatticePoint(int32_t lx, int32_t ly) const;
  // The node's storage index; -1 when not a lattice point.
  int32_t NodeIndex(int32_t lx, int32_t ly) const;
  // Blocked outside the lattice too.
  bool IsBlocked(int32_t lx, int32_t ly) const;
  // 1 outside the lattice.
  RouteNodeAttr GetNodeAttr(int32_t lx, int32_t ly) const;
  // 0 outside the lattice.
  uint32_t GetNodeArea(int32_t lx, int32_t ly) const;
  // Replaces the attribute word (recorded as a passage change of the
  // server); the caller refreshes the neighbourhood.
  void SetNodeAttr(int32_t lx, int32_t ly, RouteNodeAttr dwAttr);
  // Recomputes the node's step bits from its neighbours (blocked bits kept).
  void UpdateStepBits(int32_t lx, int32_t ly);
  // UpdateStepBits of the point and its eight neighbours.
  void RefreshNeighbourhood(int32_t lx, int32_t ly);
  // Sets the attribute word of the nodes the runs select: pairs {u8 select,
  // u8 count} over the node slots in storage order, a count of 0 covering
  // 256 slots; slots past the last pair keep theirs. Each change is recorded
  // as a passage change of the server.
  void ApplyNodeRuns(const uint8_t* pRuns, size_t nLength, RouteNodeAttr dwAttr);
  // Undoes the recorded dynamic blocks and empties the records.
  void ResetDynamicBlocks();
  // Fills the nodes from the final cells and computes every step (the build).
  void FillLattice();

  // --- Geometry ---
  POINT WorldToLattice(const qvk::CNVec2& p) const { return m_Shape.WorldToLattice(p); }
  qvk::CNVec2 LatticeToWorld(POINT pt) const { return m_Shape.LatticeToWorld(pt); }
  qvk::CNVec2 LatticeToWorldTopLeft(POINT pt) const { return m_Shape.LatticeToWorldTopLeft(pt); }
  POINT WorldToCell(const qvk::CNVec2& p) const { return m_Shape.WorldToCell(p); }
  int32_t CornerCode(int32_t px, int32_t py) const { return m_Shape.CornerCode(px, py); }
  // 0 outside the grid.
  uint32_t GetCellArea(int32_t cx, int32_t cy) const;
  // The map's attribute word of the cell (its chunk-2 value); 0 outside the
  // grid or without the chunk.
  uint32_t GetCellAttr(int32_t cx, int32_t cy) const {
    return static_cast<uint32_t>(GetChunkCell2(cx, cy).value_or(0));
  }
  // A character standing there is darkened: the cell's shade band under x.
  bool IsShadedAt(const qvk::CNVec2& p) const;
  // -1 for equal ends or a point off the lattice; 1 when the segment a-b
  // touches the point's diamond, else 0.
  int32_t SegmentHitsNode(POINT pt, const qvk::CNVec2& a, const qvk::CNVec2& b) const;
  // No blocked diamond lies across the segment (false for equal ends).
  bool IsLineClear(const qvk::CNVec2& a, const qvk::CNVec2& b) const;
  // A window of half sizes around the centre kept inside the map.
  void GetClampedRect(qvk::CNVec2* pMin, qvk::CNVec2* pMax, const qvk::CNVec2& centre, float fHalfWidth,
                      float fHalfHeight) const;
  // Camera following: the view centre kept inside the map at a zoom, and
  // the offsets of the followed position from it.
  void ClampViewCentre(const RECT& viewport, qvk::CNVec2* pCentre, qvk::CNVec2* pPos, float fZoom,
                       qvk::CNVec2* pScreenOffset, qvk::CNVec2* pWorldOffset) const;

  // --- Regions ---
  // Labels every node (the end of the build).
  void BuildRegions() { m_Regions.Build(m_nGridWidth, m_nGridHeight, m_Nodes); }
  // 0xFFFF off the lattice or before the first build.
  uint32_t GetRegion(int32_t lx, int32_t ly) const { return m_Regions.Get(lx, ly); }
  // An open point of the start's region on the way to a goal, near the goal;
  // the start when it is in no region, the goal when nothing is found.
  POINT FindOpenPointToward(POINT start, POINT goal) const;

  int32_t GetGridWidth() const { return m_nGridWidth; }
  int32_t GetGridHeight() const { return m_nGridHeight; }
  int32_t GetCellWidth() const { return m_Shape.nWidth; }
  int32_t GetCellHeight() const { return m_Shape.nHeight; }
  const t_CellShape& GetShape() const { return m_Shape; }
  int32_t GetLatticeWidth() const { return m_nLatticeWidth; }
  int32_t GetLatticeHeight() const { return m_nLatticeHeight; }
  int32_t GetPixelWidth() const { return m_nPixelWidth; }
  int32_t GetPixelHeight() const { return m_nPixelHeight; }
  int32_t GetBandWidth() const { return m_nBandWidth; }
  int32_t GetObjectLayerPos() const { return m_nObjectLayerPos; }
  int32_t GetLastMark2Layer() const { return m_nLastMark2; }
  int32_t GetLastMark4Layer() const { return m_nLastMark4; }
  int32_t GetChunk2CellCount() const { return m_nChunk2Cells; }

  // Passage changes of the server, undone by ResetDynamicBlocks.
  std::map<int32_t, t_DynamicBlock> m_DynamicBlocks;
  std::map<int32_t, t_DynamicBlock> m_DynamicBlocks2;
  std::vector<uint32_t> m_DynamicBlockWords;  // three words a record

 private:
  const t_RouteNode* Node(int32_t lx, int32_t ly) const;
  void RecordDynamicBlock(int32_t nIndex, int32_t lx, int32_t ly);
  // The block at an offset when it fits the file; false otherwise.
  bool ReadBlock(uint32_t dwAt, t_GridBlock* pOut) const;
  // The first chunk of an id, when it fits the file.
  bool FindChunk(uint32_t dwId, t_GridBlock* pOut) const;
  std::optional<int32_t> ChunkCell(const t_GridBlock* pChunk, int32_t x, int32_t y) const;
  // The header gives a grid this class can hold; the reason when not.
  const char* GeometryProblem() const;
  // Names in the log every block that does not fit the file.
  void LogDamage() const;
  // An open lattice point of the region.
  bool IsGoodPoint(int64_t x, int64_t y, uint32_t dwRegion) const;
  // How far a point lies off the lattice, in lattice units.
  int64_t StepsOutside(int64_t x, int64_t y) const;

  std::vector<t_RouteNode> m_Nodes;  // W x lattice height slots, W per lattice row
  std::vector<t_FieldCell> m_Cells;  // W x H, row by row
  std::vector<CFieldLayer> m_Layers;
  std::vector<CFieldLayer> m_Grids;
  CFieldRegionGrid m_Regions;
  int32_t m_nGridWidth = 0;
  int32_t m_nGridHeight = 0;
  t_CellShape m_Shape;  // cell sizes, halves and slope
  int32_t m_nObjectLayerPos = 0;
  int32_t m_nLastMark2 = 0;
  int32_t m_nLastMark4 = 0;
  int32_t m_nPixelWidth = 0;
  int32_t m_nPixelHeight = 0;
  int32_t m_nChunk2Cells = 0;
  int32_t m_nLatticeWidth = 0;
  int32_t m_nLatticeHeight = 0;
  int32_t m_nBandWidth = 0;
  CSharedDataImage m_File;  // name, error, shared file map and handle
  uint8_t* m_pImageBase = nullptr;
  uint8_t* m_pImage = nullptr;  // null until checked
  uint32_t m_nSize = 0;
  // Chunks 2 and 4, indexed by the grid width; null when absent.
  const t_GridBlock* m_pChunk2 = nullptr;
  const t_GridBlock* m_pChunk4 = nullptr;
  t_GridBlock m_Chunk2;
  t_GridBlock m_Chunk4;
  uint32_t m_dwLastScrollTime = 0;
  bool m_bFirstScroll = true;
};
