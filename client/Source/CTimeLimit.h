// A running time limit that the mini map shows as the remaining hours,
// minutes and seconds, on the wall clock in seconds since 1970 (UTC); and
// the difference of two file times in whole seconds. Main thread only.
#pragma once

#include <cstdint>

class CTimeLimit {
 public:
  // On not 0: active with the start and length. Otherwise inactive; start
  // and length keep their old values.
  void Set(uint32_t dwStart, uint32_t dwLength, uint32_t dwOn);
  // 0 while inactive; else start + length - now, wrapping below 0 once the
  // limit has passed (the mini map reads 2^31 and more as 0).
  uint32_t GetRemainingSec() const;

  bool m_bActive = false;
  uint32_t m_adwReserved[2] = {0, 0};
  uint32_t m_dwStart = 0;
  uint32_t m_dwLength = 0;
  bool m_bDisplay = false;  // read by the mini map
};

// (a - b) in whole seconds, truncated toward zero: negative when b is later.
// Both are FILETIME values (100-ns units since 1601).
int64_t FileTimeDiffSec(uint64_t a, uint64_t b);
