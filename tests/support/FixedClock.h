// Runs the layer's test clock from a fixed calendar time for the life of the
// object, with the local time zone set to UTC, so that stamps are known.
#pragma once

#include <win32.h>

#include <layer/clock.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

class FixedClock {
 public:
  explicit FixedClock(const SYSTEMTIME& utc) {
    setenv("TZ", "UTC", 1);
    tzset();
    FILETIME ft;
    if (!SystemTimeToFileTime(&utc, &ft)) throw std::invalid_argument("calendar time out of range");
    layer::UseTestClock(true);
    layer::SetTestSystemTime((uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
  }
  ~FixedClock() { layer::UseTestClock(false); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};
