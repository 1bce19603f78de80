// A multimedia-timer resolution held for the holder's lifetime.
#pragma once

#include <win32.h>

#include <cstdint>

namespace qvk {

class CNTimePeriod {
 public:
  CNTimePeriod() = default;
  ~CNTimePeriod() { End(); }
  CNTimePeriod(const CNTimePeriod&) = delete;
  CNTimePeriod& operator=(const CNTimePeriod&) = delete;

  // Ends a held resolution and asks for the new one; held when the platform
  // answered TIMERR_NOERROR. Returns the platform's answer.
  uint32_t Begin(uint32_t uPeriodMs);
  // Ends the held resolution; TIMERR_NOCANDO when none is held.
  uint32_t End();

  uint32_t GetPeriod() const { return m_uPeriod; }

 private:
  uint32_t m_uPeriod = 0;
};

}  // namespace qvk
