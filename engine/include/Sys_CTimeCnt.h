// 64-bit millisecond counter of the network time-outs: the multimedia timer
// in the low half and a process-wide count of its wraps in the high half, so
// that differences stay right across the 49-day wrap.
#pragma once

#include <win32.h>

namespace qvk {

class CNTimeCnt {
 public:
  // Reads the timer; a reading below the previous one counts a wrap.
  void SetNow();
  // Copies another counter.
  void Set(const CNTimeCnt& Cnt);
  // out = this - Cnt; Cnt must not be later than this.
  void GetDiff(ULARGE_INTEGER& out, const CNTimeCnt& Cnt) const;
  // Milliseconds from Cnt to this (GetDiff as a number).
  ULONGLONG GetDiffMs(const CNTimeCnt& Cnt) const;
  // True when this is later than the value given as its two halves.
  bool IsGreater(DWORD low, DWORD high) const;

  ULARGE_INTEGER m_uliVal{};
};

}  // namespace qvk
