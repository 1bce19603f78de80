// Kernel component: clocks, calendar time and sleeping.
//
// Every reading comes from one clock: the real clocks of Linux, or the layer's
// test clock while a test has switched it on (layer/clock.h); then the tick
// counters, the performance counter and the wall clock move together, only
// when the test advances them or a thread calls Sleep.
#pragma once

#include "types.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds since the system started, 32 bits, wrapping after 49.7 days.
DWORD timeGetTime();
// Timer resolution requests: accepted (1 ms and more) and without effect, as
// Linux sleeps are already fine-grained; 0 gives TIMERR_NOCANDO.
MMRESULT timeBeginPeriod(UINT periodMs);
MMRESULT timeEndPeriod(UINT periodMs);
// The same milliseconds as timeGetTime.
DWORD GetTickCount();

// A counter of 10,000,000 per second that never wraps.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Current UTC and local time (the local zone from TZ), with milliseconds.
void GetSystemTime(LPSYSTEMTIME systemTime);
void GetLocalTime(LPSYSTEMTIME systemTime);
// 100-ns units since 1601-01-01. SystemTimeToFileTime ignores wDayOfWeek and
// fails with ERROR_INVALID_PARAMETER on a field out of range.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// UTC to local time with the zone's current offset.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);

// Sleeps the milliseconds (0 yields the processor, INFINITE never returns).
// Under the test clock it advances the clock instead and returns at once.
// A suspended thread does not return from Sleep until it is resumed.
void Sleep(DWORD milliseconds);
