// A CRC-32 table object of the network stack, with a value kept for its owner.
#pragma once

#include <cstdint>
#include <vector>

namespace qvk {

class CCRCTable {
 public:
  CCRCTable();
  ~CCRCTable();

  // Builds the 256-entry table and keeps value; false (value -1, no table)
  // when the table cannot be allocated.
  bool Create(uint32_t value);
  // True once the table holds its 256 entries.
  bool IsTable() const;
  // The table-driven update of start by the bytes, without inversion; 0 for
  // null data, a length below 1 or no table.
  uint32_t Calc(uint32_t start, const void* data, int length) const;
  // The usual CRC-32 of the bytes: Calc from 0xFFFFFFFF, inverted.
  uint32_t CalcFinal(const void* data, int length) const;
  // The value given to Create.
  uint32_t GetValue() const { return m_ulValue; }

 private:
  uint32_t m_ulValue;
  std::vector<uint32_t> m_aulTable;
};

}  // namespace qvk
