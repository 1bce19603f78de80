#include "CFieldMapCl.h"

#include <cstring>

int32_t CFieldMapCl::t_Layer::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return -1;
  const size_t at = static_cast<size_t>(y) * nWidth + x;
  return at < cells.size() ? cells[at] : -1;
}

bool CFieldMapCl::GetTileColour(int32_t nTile, uint16_t* pColour) const {
  if (nTile < 0 || (static_cast<size_t>(nTile) + 1) * kTileRecordSize > m_TileTable.size()) return false;
  const uint8_t* record = m_TileTable.data() + static_cast<size_t>(nTile) * kTileRecordSize;
  uint32_t id;
  std::memcpy(&id, record, 4);
  if (id == 0xFFFFFFFF) return false;
  *pColour = static_cast<uint16_t>(record[8] | record[9] << 8);
  return true;
}
