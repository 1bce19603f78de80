// Millisecond time stamps. A 32-bit stamp is a timeGetTime reading; a 64-bit
// stamp adds a process-wide count of the reading's wraps.
#pragma once

#include <cstdint>

namespace qvk {

struct t_NTimeStamp64 {
  uint32_t m_dwMs;
  uint32_t m_dwWrap;
};

// Takes a 64-bit stamp; a reading below the previous one of any 64-bit stamp
// counts a wrap.
void NGetTimeStamp64(t_NTimeStamp64* pStamp);
// Takes a 32-bit stamp and returns it.
uint32_t NGetTimeStamp(uint32_t* pStamp);
// Milliseconds from the earlier stamp to the later; across a wrap one less
// than the modular difference.
uint32_t NTimeStampElapsed(uint32_t earlier, uint32_t later);

using CNMsStamp = uint32_t;

}  // namespace qvk
