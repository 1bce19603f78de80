// The layer's test clock: a process-wide millisecond clock that tests set and
// advance by hand. While it is on, timeGetTime, GetTickCount, the performance
// counter, the wall clock (GetSystemTime, GetLocalTime, time) all read it and
// move together; Sleep advances it instead of sleeping.
#pragma once

#include <cstdint>
#include <vector>

namespace layer {

// Switches the test clock on or off. Switching it on starts it at the current
// real readings, so time does not jump; the record of sleeps is cleared.
void UseTestClock(bool on);
bool IsTestClockOn();

// Sets the 32-bit millisecond reading of timeGetTime and GetTickCount (for
// example near 0xFFFFFFFF to test the wrap); the other clocks keep their values.
void SetTestClock(uint32_t milliseconds);
// Moves every clock forward; the millisecond reading wraps modulo 2^32.
void AdvanceTestClock(uint32_t milliseconds);
// Sets the wall clock, as 100-ns units since 1601-01-01 UTC.
void SetTestSystemTime(uint64_t fileTime);

// The milliseconds passed to Sleep while the test clock was on, oldest first,
// from every thread; the record is emptied by the call.
std::vector<uint32_t> TakeTestClockSleeps();

}  // namespace layer
