/*
 * Stores a buff's end as a tick mark and derives the time left from it on demand, so nothing has
 * to count down.
 */
#include "t_ActionBuff.h"

#include "TimedUnits.h"

t_ActionBuff::t_ActionBuff() : m_dwEndTime(TimedUnits::MarkFromNow(0)) {}

// The text is not touched here; SetText sets it separately.
void t_ActionBuff::Set(uint32_t dwId, uint32_t dwIconIndex, uint32_t dwDuration, const uint32_t (&adwStatus)[3]) {
  m_dwId = dwId;
  m_dwIconIndex = dwIconIndex;
  m_dwEndTime = TimedUnits::MarkFromNow(dwDuration);
  for (int i = 0; i < 3; ++i) m_adwStatus[i] = adwStatus[i];
}

int32_t t_ActionBuff::GetRemaining() const {
  return TimedUnits::Clamp(TimedUnits::UnitsUntil(m_dwEndTime));
}
