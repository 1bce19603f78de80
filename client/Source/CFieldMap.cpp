/*
 * Builds the working form of a field from its two loaded images. Init sizes and zeroes the
 * records; chunk values, tile flags and object parts then add bits to the cells' dwAttr, the
 * scratch word the steps share. ApplyOpenOverride settles that word once every layer has been
 * entered, and only then do the lattice and, from its nodes, the regions follow. Values that the
 * image info cannot resolve are skipped, so a damaged entry costs its own cell and not the build.
 */
#include "CFieldMap.h"

#include "CFieldMapData.h"
#include "CMapImageInfo.h"

namespace {

constexpr uint16_t kShadeBands = 0x7;
constexpr uint16_t kPartBlocks = 0x1;
constexpr uint16_t kPartOpens = 0x2;

}  // namespace

bool CFieldMap::Build() {
  if (!IsReady() || !m_pMapData || !m_pImageInfo) return false;
  CFieldMapData& map = *m_pMapData;
  int32_t objectLayerPos = 0, lastMark2 = 0, lastMark4 = 0;
  ScanLayerMarks(&objectLayerPos, &lastMark2, &lastMark4);
  // Init comes before the steps that write cells: it sets the grid size they loop over, and it
  // zeroes the cells, so a repeated build does not inherit old bits.
  map.Init(map.GetImageGridWidth(), map.GetImageGridHeight(), map.GetImageCellWidth(),
           map.GetImageCellHeight(), map.GetImageLayerCount(), m_pImageInfo->GetBandWidth(), objectLayerPos,
           lastMark2, lastMark4);
  ApplyChunks();
  BuildGrids();
  for (int32_t i = 0; i < map.GetLayerCount(); ++i) BuildLayer(i);
  ApplyOpenOverride();
  map.FillLattice();
  map.BuildRegions();
  m_bBuilt = true;
  return true;
}

// Looks only at layers in front of the first object layer. With flags 2, 4, 0 and then an object
// layer, the results are 3, 0 and 1. Without marks both marks fall back to the layer just before
// the object layer, which is -1 when that layer comes first. With no object layer the position
// equals the layer count.
void CFieldMap::ScanLayerMarks(int32_t* pObjectLayerPos, int32_t* pLastMark2, int32_t* pLastMark4) const {
  const int32_t layers = m_pMapData->GetImageLayerCount();
  int32_t n = 0, mark2 = -1, mark4 = -1;
  t_GridBlock block;
  for (; n < layers; ++n) {
    if (!m_pMapData->GetLayerBlock(n, &block)) continue;  // a refused block counts as no object layer
    if (block.dwId == CFieldLayer::TYPE_OBJECTS) break;
    if (block.dwFlags & CFieldMapData::LAYER_MARK_2) mark2 = n;
    if (block.dwFlags & CFieldMapData::LAYER_MARK_4) mark4 = n;
  }
  *pObjectLayerPos = n;
  *pLastMark2 = mark2 < 0 ? n - 1 : mark2;
  *pLastMark4 = mark4 < 0 ? n - 1 : mark4;
}

void CFieldMap::ApplyChunks() {
  CFieldMapData& map = *m_pMapData;
  for (int32_t y = 0; y < map.GetGridHeight(); ++y) {
    for (int32_t x = 0; x < map.GetGridWidth(); ++x) {
      t_FieldCell* cell = map.GetCell(x, y);
      // Only bit 0 of the attribute value blocks. A cell without a chunk value keeps the zeros
      // from Init.
      if (const std::optional<int32_t> attr = map.GetChunkCell2(x, y); attr && (*attr & 1))
        cell->dwAttr |= t_FieldCell::ATTR_BLOCKED;
      if (const std::optional<int32_t> area = map.GetChunkCell4(x, y))
        cell->dwArea = static_cast<uint32_t>(*area);
    }
  }
}

void CFieldMap::BuildGrids() {
  CFieldMapData& map = *m_pMapData;
  const int32_t chunks = map.GetImageChunkCount();
  t_GridBlock block;
  int32_t count = 0;
  // This condition must stay the exact opposite of the skip in the second loop; if that loop
  // accepted more chunks, k would pass the count and GetGrid would return null.
  for (int32_t i = 0; i < chunks; ++i)
    count += map.GetChunkBlock(i, &block) && block.dwId >= CFieldMapData::CHUNK_FIRST_GRID;
  map.SetGridCount(count);
  for (int32_t i = 0, k = 0; i < chunks; ++i) {
    if (!map.GetChunkBlock(i, &block) || block.dwId < CFieldMapData::CHUNK_FIRST_GRID) continue;
    CFieldLayer* grid = map.GetGrid(k++);
    grid->Init(map.GetGridWidth(), map.GetGridHeight(), static_cast<int32_t>(block.dwId), 0);
    // The block has its own size, so only the part it shares with the grid is copied.
    for (int32_t y = 0; y < block.nHeight && y < grid->GetHeight(); ++y)
      for (int32_t x = 0; x < block.nWidth && x < grid->GetWidth(); ++x)
        grid->SetCell(x, y, map.GetBlockCell(block, x, y));
  }
}

void CFieldMap::BuildLayer(int32_t nIndex) {
  CFieldMapData& map = *m_pMapData;
  CFieldLayer* layer = map.GetLayer(nIndex);
  t_GridBlock block;
  if (!map.GetLayerBlock(nIndex, &block)) {
    layer->Init(map.GetGridWidth(), map.GetGridHeight(), -1, -1);  // refused: kept empty
    return;
  }
  const auto type = static_cast<int32_t>(block.dwId);
  layer->Init(map.GetGridWidth(), map.GetGridHeight(), type, -1);
  // Any other layer type keeps its type but gets no cell values.
  if (type != CFieldLayer::TYPE_TILES && type != CFieldLayer::TYPE_OBJECTS &&
      type != CFieldLayer::TYPE_SCROLL)
    return;
  t_MapTile tile;
  t_MapObject object;
  for (int32_t y = 0; y < block.nHeight; ++y) {
    for (int32_t x = 0; x < block.nWidth; ++x) {
      const int32_t v = map.GetBlockCell(block, x, y);
      // -1 marks an empty cell.
      if (v == -1) continue;
      if (type == CFieldLayer::TYPE_OBJECTS) {
        if (!m_pImageInfo->GetObject(v, &object)) continue;
        layer->SetCell(x, y, v);
        ApplyObject(v, x, y);
        continue;
      }
      if (!m_pImageInfo->GetTile(v, &tile)) continue;
      layer->SetCell(x, y, v);
      t_FieldCell* cell = map.GetCell(x, y);
      // Tiles of scrolling layers do not block. The loops follow the block's size, which may
      // exceed the grid, hence the test for a null cell.
      if (type == CFieldLayer::TYPE_TILES && (tile.byFlags & 1) && cell)
        cell->dwAttr |= t_FieldCell::ATTR_BLOCKED;
    }
  }
  if (type == CFieldLayer::TYPE_SCROLL) {
    layer->m_fScrollSpeedX = block.fSpeedX;
    layer->m_fScrollSpeedY = block.fSpeedY;
  }
}

void CFieldMap::ApplyObject(int32_t nObject, int32_t x, int32_t y) {
  t_MapObject object;
  if (!m_pImageInfo->GetObject(nObject, &object)) return;
  t_MapPart part;
  t_MapPartCell partCell;
  t_MapTile tile;
  for (int32_t k = 0; k < object.nParts; ++k) {
    if (!m_pImageInfo->GetPart(object, k, &part)) continue;
    for (int32_t r = 0; r < part.nHeight; ++r) {
      for (int32_t c = 0; c < part.nWidth; ++c) {
        // The anchor is the part cell that lands on the object's own cell: with x = 10 and an
        // anchor of 2, column 0 covers cell 8. The sums are 64-bit so that extreme values from the
        // file cannot overflow before the bounds test, which also guarantees a non-null cell
        // below.
        const int64_t cx = int64_t{x} + c - part.nAnchorX, cy = int64_t{y} + r - part.nAnchorY;
        if (cx < 0 || cy < 0 || cx >= m_pMapData->GetGridWidth() || cy >= m_pMapData->GetGridHeight())
          continue;
        if (!m_pImageInfo->GetPartCell(part, c, r, &partCell)) continue;
        t_FieldCell* cell = m_pMapData->GetCell(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        // Overlay parts only shade and leave passage alone. The whole shade word is merged, but
        // only if one of its three band bits is set.
        if (part.IsOverlay()) {
          if (partCell.nTile != -1 && (partCell.wShade & kShadeBands)) cell->wShade |= partCell.wShade;
          continue;
        }
        if (!m_pImageInfo->GetTile(partCell.nTile, &tile)) continue;
        if (partCell.wFlags & kPartBlocks) cell->dwAttr |= t_FieldCell::ATTR_BLOCKED;
        if (partCell.wFlags & kPartOpens) cell->dwAttr |= t_FieldCell::ATTR_OPEN;
      }
    }
  }
}

// Runs after all layers because a later object may still block a cell that an earlier one opened.
// Attributes 0x11 become 0, while 0x01 stays blocked.
void CFieldMap::ApplyOpenOverride() {
  for (int32_t y = 0; y < m_pMapData->GetGridHeight(); ++y) {
    for (int32_t x = 0; x < m_pMapData->GetGridWidth(); ++x) {
      t_FieldCell* cell = m_pMapData->GetCell(x, y);
      // An opening part cell wins over everything that blocked the cell.
      if (cell->dwAttr & t_FieldCell::ATTR_OPEN)
        cell->dwAttr &= ~uint32_t{t_FieldCell::ATTR_BLOCKED | t_FieldCell::ATTR_OPEN};
    }
  }
}
