/*
 * Extends the 32-bit millisecond clock to 64 bits by counting its wraps in the high half, so that
 * times can be subtracted and compared across a wrap. The counters share the last reading and the
 * wrap count.
 */
#include "Sys_CTimeCnt.h"

#include "Sys_CustomAssert.h"

namespace qvk {
namespace {
// Main thread only, as every network time-out.
DWORD s_lastReading = 0;
DWORD s_wrapCount = 0;
}  // namespace

void CNTimeCnt::SetNow() {
  DWORD now = timeGetTime();
  // A reading below the last one means a wrap, which comes about every 49.7 days; a span that long
  // without a call can go uncounted.
  if (now < s_lastReading) ++s_wrapCount;
  s_lastReading = now;
  m_uliVal.u.LowPart = now;
  m_uliVal.u.HighPart = s_wrapCount;
}

void CNTimeCnt::Set(const CNTimeCnt& Cnt) {
  NASSERT(&Cnt != this);
  m_uliVal.QuadPart = Cnt.m_uliVal.QuadPart;
}

void CNTimeCnt::GetDiff(ULARGE_INTEGER& out, const CNTimeCnt& Cnt) const {
  NASSERT(Cnt.m_uliVal.QuadPart <= m_uliVal.QuadPart);
  out.QuadPart = m_uliVal.QuadPart - Cnt.m_uliVal.QuadPart;
}

ULONGLONG CNTimeCnt::GetDiffMs(const CNTimeCnt& Cnt) const {
  ULARGE_INTEGER d;
  GetDiff(d, Cnt);
  return d.QuadPart;
}

bool CNTimeCnt::IsGreater(DWORD low, DWORD high) const {
  ULARGE_INTEGER v;
  v.u.LowPart = low;
  v.u.HighPart = high;
  return m_uliVal.QuadPart > v.QuadPart;
}

}  // namespace qvk
