/*
 * Converts between 1/60 s units and tick-count marks, with a clamp for narrowing the 64-bit
 * results.
 */
#include "TimedUnits.h"

#include <win32.h>

#include <algorithm>
#include <limits>

namespace TimedUnits {

uint32_t MarkFromNow(int64_t nUnits) {
  return GetTickCount() + static_cast<uint32_t>(nUnits * 1000 / 60);
}

int64_t UnitsUntil(uint32_t dwMark) {
  // The signed difference survives the tick wrap: mark 0x100 at tick 0xFFFFFF00 is 512 ms ahead,
  // which gives 30 units.
  const int32_t nMs = static_cast<int32_t>(dwMark - GetTickCount());
  return int64_t{nMs} * 60 / 1000;
}

int32_t Clamp(int64_t nValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(nValue, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace TimedUnits
