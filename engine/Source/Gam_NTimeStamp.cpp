/*
 * Reads the millisecond system timer and counts its 32-bit wraps.
 */
#include "Gam_NTimeStamp.h"

#include <win32.h>

namespace qvk {

namespace {
uint32_t g_dwLastReading = 0;
uint32_t g_dwWrapCount = 0;
}  // namespace

void NGetTimeStamp64(t_NTimeStamp64* pStamp) {
  const uint32_t reading = timeGetTime();
  // The timer wraps about every 49.7 days, so readings must come more often than that for each
  // wrap to be noticed.
  if (reading < g_dwLastReading) ++g_dwWrapCount;
  g_dwLastReading = reading;
  pStamp->m_dwMs = reading;
  pStamp->m_dwWrap = g_dwWrapCount;
}

uint32_t NGetTimeStamp(uint32_t* pStamp) {
  *pStamp = timeGetTime();
  return *pStamp;
}

uint32_t NTimeStampElapsed(uint32_t earlier, uint32_t later) {
  return later >= earlier ? later - earlier : later - earlier - 1;
}

}  // namespace qvk
