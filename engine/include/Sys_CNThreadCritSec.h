// The engine's lock: one re-entrant critical section. Owners hold it as a
// member and pair every Lock with an Unlock.
#pragma once

#include "Sys_CNThreadSafety.h"

#include <win32.h>

namespace qvk {

class CNThreadCritSec : public CNThreadSafety {
 public:
  CNThreadCritSec() { InitializeCriticalSection(&m_cs); }
  ~CNThreadCritSec() override { DeleteCriticalSection(&m_cs); }
  CNThreadCritSec(const CNThreadCritSec&) = delete;
  CNThreadCritSec& operator=(const CNThreadCritSec&) = delete;

  void Lock() override { EnterCriticalSection(&m_cs); }
  void Unlock() override { LeaveCriticalSection(&m_cs); }

 private:
  CRITICAL_SECTION m_cs;
};

}  // namespace qvk
