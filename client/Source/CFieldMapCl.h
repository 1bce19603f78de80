// The field map as the mini map reads it: the grid of cells, the layers
// (tile layers and object layers, each cell an index or -1), the map
// information's tile table (32-byte records: u32 id, -1 for an empty record;
// the 16-bit mini-map colour at offset 8) and the objects, whose parts lay
// grids of tiles around an anchor cell.
#pragma once

#include <cstdint>
#include <vector>

class CFieldMapCl {
 public:
  static constexpr uint32_t kTileRecordSize = 32;
  enum : int32_t { LAYER_TILES = 0, LAYER_OBJECTS = 1 };

  struct t_Layer {
    int32_t nType = LAYER_TILES;
    int32_t nWidth = 0, nHeight = 0;
    std::vector<int32_t> cells;  // row by row
    // The index at a cell; -1 outside the layer.
    int32_t At(int32_t x, int32_t y) const;
  };
  struct t_ObjectPart {
    int32_t nKind = 0;
    int32_t nColumns = 0, nRows = 0;
    int32_t nAnchorX = 0, nAnchorY = 0;
    std::vector<int32_t> tiles;  // row by row, -1 for none
  };
  struct t_Object {
    std::vector<t_ObjectPart> parts;
  };

  // The tile record of an index, its id not -1; false otherwise.
  bool GetTileColour(int32_t nTile, uint16_t* pColour) const;

  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_nCellWidth = 0, m_nCellHeight = 0;
  std::vector<t_Layer> m_Layers;
  std::vector<uint8_t> m_TileTable;
  std::vector<t_Object> m_Objects;
};
