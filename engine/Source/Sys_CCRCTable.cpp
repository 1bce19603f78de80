/*
 * Computes CRC values over byte ranges once Create has filled the table. Calc only demands a
 * complete table; the computation itself goes through NUpdateCRC.
 */
#include "Sys_CCRCTable.h"

#include <new>

#include "Sys_CustomAssert.h"
#include "Sys_ExNameCRC.h"

namespace qvk {

namespace {
constexpr uint32_t kTableSize = 256;
constexpr uint32_t kNoValue = 0xFFFFFFFFu;
}  // namespace

CCRCTable::CCRCTable() : m_ulValue(kNoValue) {}

CCRCTable::~CCRCTable() = default;

bool CCRCTable::Create(uint32_t value) {
  try {
    const uint32_t* table = NGetCRCTable();
    m_aulTable.assign(table, table + kTableSize);
  } catch (const std::bad_alloc&) {
    // Emptying the table makes IsTable false, so a failed Create leaves an object that refuses to
    // calculate.
    m_aulTable.clear();
    m_ulValue = kNoValue;
    return false;
  }
  m_ulValue = value;
  return true;
}

bool CCRCTable::IsTable() const {
  return m_aulTable.size() == kTableSize;
}

uint32_t CCRCTable::Calc(uint32_t start, const void* data, int length) const {
  NASSERT(IsTable());
  if (!data || length < 1) {
    NASSERT(0);
    return 0;
  }
  if (!IsTable()) return 0;
  return NUpdateCRC(start, data, static_cast<size_t>(length));
}

// Starts from all ones and inverts the result. Where Calc refuses and gives 0, this returns
// 0xFFFFFFFF.
uint32_t CCRCTable::CalcFinal(const void* data, int length) const {
  return ~Calc(0xFFFFFFFFu, data, length);
}

}  // namespace qvk
