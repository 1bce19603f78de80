/*
 * Tracks awaited packets by number; FrameStep erases finished entries and marks overdue ones
 * finished, so a timed-out entry goes one step later.
 */
#include "CPacketTestReceiver.h"

#include <win32.h>

#include <cstdio>

void CPacketTestReceiver::Expect(uint32_t dwNumber, uint32_t dwTestNo) {
  // Expecting a number again replaces its entry and restarts the wait.
  m_Expected[dwNumber] = t_Expected{dwTestNo, timeGetTime(), false};
}

void CPacketTestReceiver::MarkDone(uint32_t dwNumber) {
  auto it = m_Expected.find(dwNumber);
  if (it != m_Expected.end()) it->second.m_bDone = true;
}

void CPacketTestReceiver::FrameStep() {
  const uint32_t dwNow = timeGetTime();
  for (auto it = m_Expected.begin(); it != m_Expected.end();) {
    t_Expected& expected = it->second;
    if (expected.m_bDone) {
      it = m_Expected.erase(it);
      continue;
    }
    // The unsigned difference stays right when timeGetTime wraps to 0.
    if (dwNow - expected.m_dwStart > kTimeoutMs) {
      char szLine[128];
      std::snprintf(szLine, sizeof szLine, "TestNo:%d 受信タイムアウトしました", expected.m_dwTestNo);
      m_LastTrace = szLine;
      expected.m_bDone = true;
    }
    ++it;
  }
}
