/*
 * Counts the whole periods gone since a moving base; the unsigned difference stays right when the
 * clock wraps.
 */
#include "CGWRepeatTimer.h"

void CGWRepeatTimer::Start(uint32_t now, uint32_t delay, uint32_t interval) {
  m_dwRepeatBase = now;
  m_nRepeatPhase = 0;
  m_dwRepeatDelay = delay;
  m_dwRepeatInterval = interval;
}

uint32_t CGWRepeatTimer::TakeDue(uint32_t now) {
  const uint32_t elapsed = now - m_dwRepeatBase;
  uint32_t period = 0;
  if (m_nRepeatPhase == 0 && elapsed >= m_dwRepeatDelay) {
    m_nRepeatPhase = 1;
    period = m_dwRepeatDelay;
  } else if (m_nRepeatPhase == 1 && elapsed >= m_dwRepeatInterval) {
    period = m_dwRepeatInterval;
  }
  if (period == 0) return 0;
  // Keeps the remainder: 120 elapsed at a period of 50 returns 2 and leaves the base at now - 20.
  m_dwRepeatBase = now - elapsed % period;
  return elapsed / period;
}
