/*
 * Computes the seconds left of a limit from the wall clock, and the distance between two file
 * times.
 */
#include "CTimeLimit.h"

#include <win32.h>

#include <ctime>

void CTimeLimit::Set(uint32_t dwStart, uint32_t dwLength, uint32_t dwOn) {
  m_bActive = dwOn != 0;
  if (!m_bActive) return;
  m_dwStart = dwStart;
  m_dwLength = dwLength;
}

uint32_t CTimeLimit::GetRemainingSec() const {
  if (!m_bActive) return 0;
  // Start 1000 and length 60 give 50 at time 1010, and 2^32 - 10 at time 1070.
  return m_dwStart + m_dwLength - static_cast<uint32_t>(time(nullptr));
}

int64_t FileTimeDiffSec(uint64_t a, uint64_t b) {
  // The unsigned difference is read as signed, which makes it negative when b is later; 10,000,000
  // units of 100 ns are one second.
  return static_cast<int64_t>(a - b) / 10000000;
}
