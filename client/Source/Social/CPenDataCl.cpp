/*
 * Looks up a quest's companions by index and works out its time left, from the timer while the
 * quest runs and from the stored value otherwise.
 */
#include "CPenDataCl.h"

#include <win32.h>

uint64_t CPenDataCl::GetCompanionId(int nIndex) const {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < m_Companions.size() ? m_Companions[nIndex] : 0;
}

int32_t CPenDataCl::GetRemainingTime() {
  if (m_nLimitCode >= kNoLimitFrom || m_nLimitCode == -1) return -1;
  if (m_nLimitCode == 0) return 0;
  if (m_byRunning == 0) return m_nRemainingMs;
  // Unsigned arithmetic keeps the end right across the timer's wrap.
  const uint32_t dwPassed = timeGetTime() - m_dwStartMs;
  // Tested before the subtraction, which is unsigned and would wrap: 60000 ms with 20000 passed
  // leaves 40000.
  if (dwPassed >= m_dwDurationMs) return 0;
  m_nRemainingMs = static_cast<int32_t>(m_dwDurationMs - dwPassed);
  return m_nRemainingMs;
}
