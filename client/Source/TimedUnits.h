// Time-limited values (cool-downs, buff durations) travel in 1/60 s units
// and are kept as millisecond marks of GetTickCount: mark = now + units x
// 1000 / 60, and the units left are (mark - now) x 60 / 1000, both divided
// toward zero. Marks wrap with the tick count.
#pragma once

#include <cstdint>

namespace TimedUnits {

// The mark nUnits from now (negative units: in the past).
uint32_t MarkFromNow(int64_t nUnits);
// The units from now to the mark (negative once it has passed).
int64_t UnitsUntil(uint32_t dwMark);
// Cut to the range of an i32.
int32_t Clamp(int64_t nValue);

}  // namespace TimedUnits
