// A ring of the latest timing samples with their sum and the average of the
// newest 60, for the frame-rate display.
#pragma once

#include "Gam_CNPerformRecorder.h"

#include <cstdint>
#include <vector>

namespace qvk {

class CNPerformHistory {
 public:
  // Samples averaged.
  static constexpr int32_t AVERAGE_SPAN = 60;

  // A ring of capacity samples, zeroed.
  explicit CNPerformHistory(int32_t capacity);

  // Adds the record's previous sample, dropping the oldest when full.
  void Push(const t_NPerformRecord& record);
  // The i-th sample from the newest (0 = newest); null outside [0, count).
  const t_NPerformSample* GetSample(int32_t i) const;

  int32_t GetNum() const { return m_nNum; }
  // Sum of every held sample.
  uint64_t GetSum() const { return m_u64Sum; }
  // Average of the newest AVERAGE_SPAN samples.
  uint64_t GetAverage() const { return m_u64Average; }

 private:
  int32_t Capacity() const { return static_cast<int32_t>(m_Ring.size()); }
  // The ring index i places back from the newest.
  int32_t IndexFromNewest(int32_t i) const;

  std::vector<t_NPerformSample> m_Ring;
  int32_t m_nHead = 0;  // where the next sample goes
  int32_t m_nTail = 0;  // the oldest sample
  int32_t m_nNum = 0;
  uint64_t m_u64Sum = 0;
  uint64_t m_u64Average = 0;
};

}  // namespace qvk
