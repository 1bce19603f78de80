/*
 * Adds amounts to counters as traffic passes; a step once a frame closes the frame in all six
 * counters and, when the period is over, their period too.
 */
#include "t_NetTrafficStat.h"

#include <win32.h>

#include <algorithm>

void t_NetTrafficCounter::Add(uint32_t dwAmount) {
  m_dwFrame += dwAmount;
  m_dwPeriodSum += dwAmount;
  m_qwTotal += dwAmount;
}

void t_NetTrafficCounter::FrameStep(bool bPeriodEnd, uint32_t uSeconds) {
  // The maximum is taken before the frame is cleared, so the period's last frame still counts in
  // it.
  m_dwPeriodMax = std::max(m_dwPeriodMax, m_dwFrame);
  m_dwLastFrame = m_dwFrame;
  m_dwFrame = 0;
  if (!bPeriodEnd) return;
  // A sum of 6,000 over 3 seconds gives 2,000; 0 seconds must not divide.
  m_dwRate = uSeconds < 1 ? m_dwPeriodSum : m_dwPeriodSum / uSeconds;
  m_dwLastPeriodMax = m_dwPeriodMax;
  m_dwPeriodMax = 0;
  m_dwPeriodSum = 0;
}

void t_NetTrafficStat::CountSent(uint32_t dwBytes) {
  m_Sent.m_Messages.Add(1);
  m_Sent.m_Bytes.Add(dwBytes);
}

void t_NetTrafficStat::CountRecv(uint32_t dwBytes, uint32_t dwWireBytes) {
  m_Recv.m_Messages.Add(1);
  m_Recv.m_Bytes.Add(dwBytes);
  if (dwWireBytes != 0) m_Recv.m_WireBytes.Add(dwWireBytes);
}

void t_NetTrafficStat::FrameStep() {
  const DWORD now = timeGetTime();
  // Unsigned subtraction stays right across the timer's wrap to 0.
  const bool bPeriodEnd = now - m_dwLastPeriodEnd > m_dwPeriod;
  const uint32_t uSeconds = m_dwPeriod / 1000;
  for (t_NetTrafficHalf* pHalf : {&m_Sent, &m_Recv})
    for (t_NetTrafficCounter* pCounter : {&pHalf->m_Messages, &pHalf->m_Bytes, &pHalf->m_WireBytes})
      pCounter->FrameStep(bPeriodEnd, uSeconds);
  if (bPeriodEnd) m_dwLastPeriodEnd = now;
}
