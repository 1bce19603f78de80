/*
 * Keeps the latest samples in a ring, with a sum over all held ones and an average over the newest
 * few.
 */
#include "Gam_CNPerformHistory.h"

#include "Sys_CustomAssert.h"

#include <algorithm>

namespace qvk {

// A negative capacity becomes 0; Push and GetSample then return early, before any modulo by zero.
CNPerformHistory::CNPerformHistory(int32_t capacity) : m_Ring(std::max(capacity, 0), t_NPerformSample{}) {}

int32_t CNPerformHistory::IndexFromNewest(int32_t i) const {
  // Adding twice the capacity keeps the value positive: with head 0, capacity 4 and i 0, 7 % 4
  // gives slot 3.
  return (m_nHead - 1 - i + 2 * Capacity()) % Capacity();
}

void CNPerformHistory::Push(const t_NPerformRecord& record) {
  if (m_Ring.empty()) return;
  if (m_nNum == Capacity()) {
    // The oldest sample must leave the sum before its slot is overwritten.
    m_u64Sum -= m_Ring[m_nTail].m_u64Value;
    m_nTail = (m_nTail + 1) % Capacity();
    --m_nNum;
  }
  m_Ring[m_nHead] = record.m_Prev;
  m_u64Sum += record.m_Prev.m_u64Value;
  m_nHead = (m_nHead + 1) % Capacity();
  ++m_nNum;

  const int32_t span = std::min(m_nNum, AVERAGE_SPAN);
  int64_t sum = 0;
  for (int32_t i = 0; i < span; ++i) sum += static_cast<int64_t>(m_Ring[IndexFromNewest(i)].m_u64Value);
  m_u64Average = static_cast<uint64_t>(sum / span);
}

const t_NPerformSample* CNPerformHistory::GetSample(int32_t i) const {
  NASSERT(i >= 0 && i < m_nNum);
  if (m_Ring.empty() || i < 0 || i >= m_nNum) return nullptr;
  return &m_Ring[IndexFromNewest(i)];
}

}  // namespace qvk
