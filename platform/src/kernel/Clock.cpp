/*
 * Supplies the Windows time calls, Sleep and the C library's time() from one of two sources: the
 * system clocks or a settable test clock. Readings go through Read, which picks the source under
 * the test clock's lock. Wall time is carried as a file time, in 100-ns units since 1601, and
 * converted to calendar fields by day arithmetic. While the test clock is on, a finite Sleep does
 * not wait but moves that clock forward and records its length, so callers see time pass at once.
 */
#include "KernelObject.h"

#include <win32/kernel.h>

#include <layer/clock.h>

#include <sched.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr uint64_t kFileTimePerMs = 10000;
constexpr uint64_t kFileTimePerSecond = 10000000;
// 100-ns units from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ull;

// The three readings can be set apart: SetTestClock moves only the tick, SetTestSystemTime only
// the wall time, and AdvanceTestClock all three together. The values have no effect while the
// clock is off.
struct TestClock {
  std::mutex lock;
  bool on = false;
  uint32_t tick = 0;       // timeGetTime
  uint64_t counterMs = 0;  // the performance counter, in ms
  uint64_t wall = 0;       // file time
  std::vector<uint32_t> sleeps;
};

TestClock& Test() {
  // Not deleted, so time can still be read during static destruction.
  static TestClock* clock = new TestClock;
  return *clock;
}

uint64_t RealMonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t RealFileTime() {
  timespec now{};
  // Must not use time(), which is defined below in terms of this function and would recurse.
  clock_gettime(CLOCK_REALTIME, &now);
  return kUnixEpochFileTime + static_cast<uint64_t>(now.tv_sec) * kFileTimePerSecond +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

// Reads one value from the test clock when it is on, else from the real one.
template <typename FromTest, typename FromReal>
auto Read(FromTest fromTest, FromReal fromReal) {
  TestClock& test = Test();
  {
    // The test reading runs under the lock, so it must not call anything that takes the lock
    // again. The real clock is read after it is released.
    std::lock_guard guard(test.lock);
    if (test.on) return fromTest(test);
  }
  return fromReal();
}

uint64_t NowFileTime() {
  return Read([](const TestClock& test) { return test.wall; }, RealFileTime);
}

// Seconds east of UTC of the local zone at the given Unix time.
int64_t LocalOffsetSeconds(time_t at) {
  tm local{};
  localtime_r(&at, &local);
  return local.tm_gmtoff;
}

uint64_t ToLocal(uint64_t fileTime) {
  // The offset is looked up for the moment being converted, so summer time applies as it did then.
  // A zone west of UTC gives a negative offset, whose unsigned form wraps and so subtracts.
  time_t unixSeconds = static_cast<time_t>((fileTime - kUnixEpochFileTime) / kFileTimePerSecond);
  return fileTime +
         static_cast<uint64_t>(LocalOffsetSeconds(unixSeconds) * static_cast<int64_t>(kFileTimePerSecond));
}

uint64_t Pack(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void Unpack(uint64_t value, FILETIME& time) {
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(value >> 32);
}

// Days from 1601-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last. 1601-01-01 becomes year 1600 with era 4, year of era 0 and day of year 306; 4
  // * 146097 + 306 is 584694, which leaves day 0.
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 584694;  // 584694: 0000-03-01 to 1601-01-01
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // The inverse of DaysFromCivil. Day 0 becomes 584694, which is era 4 and day of era 306, then
  // month 10 counted from March, and so 1601-01-01.
  days += 584694;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days passed so far in the 400-year era, so that the division by 365 gives
  // whole years.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

bool IsLeap(unsigned year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; SystemTimeToFileTime checks that first.
unsigned DaysInMonth(unsigned year, unsigned month) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

void ToSystemTime(uint64_t fileTime, SYSTEMTIME& out) {
  // Anything below a millisecond is cut off, as SYSTEMTIME cannot hold it.
  const uint64_t ms = fileTime / kFileTimePerMs;
  const int64_t days = static_cast<int64_t>(ms / 86400000);
  const uint64_t msOfDay = ms % 86400000;
  int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days, year, month, day);
  out.wYear = static_cast<WORD>(year);
  out.wMonth = static_cast<WORD>(month);
  out.wDay = static_cast<WORD>(day);
  out.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  out.wHour = static_cast<WORD>(msOfDay / 3600000);
  out.wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
  out.wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
  out.wMilliseconds = static_cast<WORD>(msOfDay % 1000);
}

}  // namespace

namespace layer {

void UseTestClock(bool on) {
  const uint32_t tick = static_cast<uint32_t>(RealMonotonicNs() / 1000000);
  const uint64_t counterMs = RealMonotonicNs() / 1000000;
  const uint64_t wall = RealFileTime();
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  // Starting the test clock takes over the real time, so readings do not jump. Turning it on again
  // while it runs keeps its values but still clears the recorded sleeps.
  if (on && !test.on) {
    test.tick = tick;
    test.counterMs = counterMs;
    test.wall = wall;
  }
  test.on = on;
  test.sleeps.clear();
}

bool IsTestClockOn() {
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  return test.on;
}

void SetTestClock(uint32_t milliseconds) {
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  test.tick = milliseconds;
}

void AdvanceTestClock(uint32_t milliseconds) {
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  // The tick is 32 bits wide and wraps to 0 after about 49.7 days, as timeGetTime does on Windows.
  test.tick += milliseconds;
  test.counterMs += milliseconds;
  test.wall += milliseconds * kFileTimePerMs;
}

void SetTestSystemTime(uint64_t fileTime) {
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  test.wall = fileTime;
}

std::vector<uint32_t> TakeTestClockSleeps() {
  TestClock& test = Test();
  std::lock_guard guard(test.lock);
  // Hands over the sleeps and leaves the list empty, so each one is reported once.
  return std::exchange(test.sleeps, {});
}

}  // namespace layer

DWORD timeGetTime() {
  return Read([](const TestClock& test) { return test.tick; },
              [] { return static_cast<DWORD>(RealMonotonicNs() / 1000000); });
}

DWORD GetTickCount() {
  return timeGetTime();
}

MMRESULT timeBeginPeriod(UINT periodMs) {
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT periodMs) {
  return periodMs == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Both sources count in 100-ns steps to match the fixed frequency of 10,000,000: 5 ms on the
  // test clock reads as 50,000 counts.
  count->QuadPart =
      static_cast<LONGLONG>(Read([](const TestClock& test) { return test.counterMs * kFileTimePerMs; },
                                 [] { return RealMonotonicNs() / 100; }));
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = static_cast<LONGLONG>(kFileTimePerSecond);
  return TRUE;
}

void GetSystemTime(LPSYSTEMTIME systemTime) {
  ToSystemTime(NowFileTime(), *systemTime);
}

void GetLocalTime(LPSYSTEMTIME systemTime) {
  ToSystemTime(ToLocal(NowFileTime()), *systemTime);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  const SYSTEMTIME& t = *systemTime;
  // The month is tested before the day because DaysInMonth needs a valid one. The day of the week
  // is not looked at.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 ||
      t.wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const uint64_t days = static_cast<uint64_t>(DaysFromCivil(t.wYear, t.wMonth, t.wDay));
  // The days are 64 bits wide, so the sum does not overflow. 1601-01-02 00:00:01 is day 1 and
  // gives 86,401,000 ms.
  const uint64_t ms =
      ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000ull + t.wSecond * 1000ull + t.wMilliseconds;
  Unpack(ms * kFileTimePerMs, *fileTime);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  const uint64_t value = Pack(*fileTime);
  // File times with the top bit set are refused, as Windows does.
  if (value >= 0x8000000000000000ull) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ToSystemTime(value, *systemTime);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  // Uses the offset in force now, not the one at the given file time, so a summer date converted
  // in winter gets the winter offset. GetLocalTime takes it for the converted moment instead.
  const int64_t offset = LocalOffsetSeconds(std::time(nullptr)) * static_cast<int64_t>(kFileTimePerSecond);
  Unpack(Pack(*fileTime) + static_cast<uint64_t>(offset), *localFileTime);
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  kernel::SuspensionPoint();
  TestClock& test = Test();
  {
    std::unique_lock guard(test.lock);
    // An infinite sleep cannot be simulated by moving the clock, so it waits for real even with
    // the test clock on.
    if (test.on && milliseconds != INFINITE) {
      test.sleeps.push_back(milliseconds);
      // AdvanceTestClock takes the same lock, which is not recursive, so keeping it here would
      // deadlock.
      guard.unlock();
      layer::AdvanceTestClock(milliseconds);
      kernel::SuspensionPoint();
      return;
    }
  }
  if (milliseconds == 0) {
    sched_yield();
  } else if (milliseconds == INFINITE) {
    std::unique_lock lock(kernel::SyncMutex());
    // The loop has no exit: each wake-up leads back to waiting, so an infinite sleep does not
    // return.
    for (;;) kernel::SyncChanged().wait(lock);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  kernel::SuspensionPoint();
}

// The C library's time(), read from the layer's clock so that the test clock drives it.
extern "C" time_t time(time_t* out) noexcept {
  // Whole seconds since 1970; the fraction is dropped.
  const time_t seconds = static_cast<time_t>((NowFileTime() - kUnixEpochFileTime) / kFileTimePerSecond);
  if (out != nullptr) *out = seconds;
  return seconds;
}
