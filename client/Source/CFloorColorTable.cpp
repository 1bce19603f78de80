/*
 * Looks up, resets and fills the rows that describe each disaster.
 */
#include "CFloorColorTable.h"

void ResetDisasterRow(t_DisasterRow& row) {
  row = t_DisasterRow{};
}

const t_DisasterRow* CFloorColorTable::Find(uint32_t dwNumber) const {
  const auto it = m_Rows.find(dwNumber);
  return it == m_Rows.end() ? nullptr : &it->second;
}

bool FillDisasterTable(CFloorColorTable& table) {
  table.Clear();
  // Every row here has effect id 0, so CFloorCl starts no screen effect for it.
  table.Set(0, {0xFFFFFFFF, 0, 0, 0, 0});
  table.Set(3, {0xFF804040, 0, 0x80800000, 0, 3000});
  table.Set(1, {0xFF404080, 0, 0x80000080, 0, 3001});
  table.Set(2, {0xFF408040, 0, 0x80008000, 0, 3002});
  return true;
}
