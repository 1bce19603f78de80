/*
 * Requests a system timer resolution and remembers it in m_uPeriod, because End must release the
 * same value; 0 means none is held.
 */
#include "Sys_CNTimePeriod.h"

namespace qvk {

uint32_t CNTimePeriod::Begin(uint32_t uPeriodMs) {
  End();
  const MMRESULT res = timeBeginPeriod(uPeriodMs);
  m_uPeriod = (res == TIMERR_NOERROR) ? uPeriodMs : 0;
  return res;
}

uint32_t CNTimePeriod::End() {
  if (m_uPeriod == 0) return TIMERR_NOCANDO;
  const MMRESULT res = timeEndPeriod(m_uPeriod);
  m_uPeriod = 0;
  return res;
}

}  // namespace qvk
