// The disaster table of the static game data: for each disaster number a
// floor can be under, the row of five words the floor copies when its
// disaster changes (two tint colours, the screen effect and a message number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

struct t_DisasterRow {
  uint32_t dwColorA = 0xFFFFFFFF;  // opaque ARGB
  uint32_t dwWord2 = 0;
  uint32_t dwColorB = 0;    // ARGB with alpha 0x80
  uint32_t dwEffectId = 0;  // the screen effect while the disaster is in force
  uint32_t dwNumber = 0;    // 3000 to 3002
};

// The row of no disaster.
void ResetDisasterRow(t_DisasterRow& row);

class CFloorColorTable {
 public:
  // The row of a number; null when none.
  const t_DisasterRow* Find(uint32_t dwNumber) const;
  // Stores a row, replacing one of the same number.
  void Set(uint32_t dwNumber, const t_DisasterRow& row) { m_Rows[dwNumber] = row; }
  void Clear() { m_Rows.clear(); }
  size_t GetRowCount() const { return m_Rows.size(); }

 private:
  std::map<uint32_t, t_DisasterRow> m_Rows;
};

// Empties the table and stores the rows of disasters 0 to 3. True.
bool FillDisasterTable(CFloorColorTable& table);
