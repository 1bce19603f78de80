// Timing records of the frame loop, kept by record ID. Each record holds the
// previous and the current sample; BeginFrame moves current to previous.
#pragma once

#include <cstdint>
#include <map>

namespace qvk {

struct t_NPerformSample {
  uint32_t m_uFrame;    // step counter (or steps advanced) when taken
  uint64_t m_u64Value;  // the timing, in milliseconds
};

struct t_NPerformRecord {
  t_NPerformSample m_Prev;
  t_NPerformSample m_Cur;
};

class CNPerformRecorder {
 public:
  // A new, zeroed record; false when the ID is taken.
  bool AddRecordId(int32_t nID);
  t_NPerformRecord* Find(int32_t nID);
  // Every record's current sample becomes its previous sample.
  void BeginFrame();
  void Clear();

 private:
  std::map<int32_t, t_NPerformRecord> m_Records;
};

}  // namespace qvk
