/*
 * Pins the layer's versions of the Windows time calls to exact values. The fixture's tests switch
 * to a clock they set by hand, so tick counts, the performance counter, system time, std::time,
 * Sleep and timed waits are checked without real time passing. The last two tests stand outside
 * the fixture: one converts fixed dates to FILETIME and back, the other runs on the real clock.
 */
#include <win32.h>

#include <layer/clock.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Joins the two halves into one count of 100 ns units. The high half is widened before the shift,
// since shifting a 32-bit value by 32 is undefined.
uint64_t Pack(const FILETIME& time) {
  return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// 2024-02-29 12:34:56.789 UTC, a Thursday.
constexpr uint64_t kLeapDay = 133536836967890000ull;

// TearDown gives the real clock back after each test; RealClock below relies on that when it runs
// in the same process.
class TestClock : public testing::Test {
 protected:
  void SetUp() override { layer::UseTestClock(true); }
  void TearDown() override { layer::UseTestClock(false); }
};

TEST_F(TestClock, TicksWrapAndEveryClockMovesTogether) {
  // Sixteen ticks before the 32-bit wrap: 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits are
  // 0x10.
  layer::SetTestClock(0xFFFFFFF0u);
  layer::SetTestSystemTime(kLeapDay);
  LARGE_INTEGER before{};
  QueryPerformanceCounter(&before);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  layer::AdvanceTestClock(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);
  EXPECT_EQ(timeGetTime() - 0xFFFFFFF0u, 0x20u);  // elapsed across the wrap
  LARGE_INTEGER after{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&after);
  QueryPerformanceFrequency(&frequency);
  // The counter is 64 bits wide, so it does not wrap with the ticks; 32 ms are frequency * 32 /
  // 1000 counts.
  EXPECT_EQ(after.QuadPart - before.QuadPart, frequency.QuadPart * 0x20 / 1000);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_EQ(now.wSecond, 56);
  // 789 + 32 = 821 stays below 1000, so the second above is still 56.
  EXPECT_EQ(now.wMilliseconds, 789 + 32);
  // 32 ms are 32 * 10000 units of 100 ns. The subtracted constant is the FILETIME of 1970-01-01,
  // and the division drops the fraction of a second.
  EXPECT_EQ(std::time(nullptr),
            static_cast<time_t>((kLeapDay + 32 * 10000 - 116444736000000000ull) / 10000000));
}

TEST_F(TestClock, SleepAdvancesInsteadOfSleepingAndIsRecorded) {
  layer::SetTestClock(100);
  Sleep(1);
  Sleep(15);
  Sleep(0);
  // 100 + 1 + 15 + 0 = 116. Sleep(0) adds no time but is still recorded.
  EXPECT_EQ(timeGetTime(), 116u);
  EXPECT_EQ(layer::TakeTestClockSleeps(), (std::vector<uint32_t>{1, 15, 0}));
  // Taking the list also empties it.
  EXPECT_TRUE(layer::TakeTestClockSleeps().empty());
}

TEST_F(TestClock, ATimedOutWaitAdvancesTheClock) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  layer::SetTestClock(0);
  EXPECT_EQ(WaitForSingleObject(event, 5), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(timeGetTime(), 5u);
  SetEvent(event);
  // The event is now set, so the wait returns at once and the clock stays at 5.
  EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_OBJECT_0);
  EXPECT_EQ(timeGetTime(), 5u);
  CloseHandle(event);
}

TEST_F(TestClock, SystemAndLocalTime) {
  layer::SetTestSystemTime(kLeapDay);
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wYear, 2024);
  EXPECT_EQ(utc.wMonth, 2);
  EXPECT_EQ(utc.wDay, 29);
  EXPECT_EQ(utc.wDayOfWeek, 4);
  EXPECT_EQ(utc.wHour, 12);
  EXPECT_EQ(utc.wMinute, 34);
  EXPECT_EQ(utc.wMilliseconds, 789);
  // POSIX zone strings count westward, so "JST-9" is nine hours ahead of UTC: 12:34 becomes 21:34.
  setenv("TZ", "JST-9", 1);
  tzset();
  SYSTEMTIME local{};
  GetLocalTime(&local);
  EXPECT_EQ(local.wHour, 21);
  EXPECT_EQ(local.wMilliseconds, 789);
  FILETIME file{};
  FILETIME localFile{};
  SystemTimeToFileTime(&utc, &file);
  FileTimeToLocalFileTime(&file, &localFile);
  EXPECT_EQ(Pack(localFile) - Pack(file), 9ull * 3600 * 10000000);
  // The environment belongs to the whole process, so the zone set above would otherwise reach
  // later tests.
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST(FileTime, ConversionsBothWays) {
  // SYSTEMTIME puts the day of the week third, before the day of the month: {2024, 2, 4, 29, ...}
  // is Thursday the 29th.
  struct Case {
    SYSTEMTIME time;
    uint64_t fileTime;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2024, 2, 4, 29, 12, 34, 56, 789}, kLeapDay},
      {{2000, 12, 0, 31, 23, 59, 59, 999}, 126227807999990000ull},
  };
  for (const Case& c : cases) {
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
    EXPECT_EQ(Pack(file), c.fileTime) << c.time.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
  // One broken field in each row: 29 February outside a leap year, a year before 1601, month 13,
  // hour 24, day 0.
  const SYSTEMTIME invalid[] = {{2023, 2, 0, 29, 0, 0, 0, 0},
                                {1600, 12, 0, 31, 0, 0, 0, 0},
                                {2000, 13, 0, 1, 0, 0, 0, 0},
                                {2000, 1, 0, 1, 24, 0, 0, 0},
                                {2000, 1, 0, 0, 0, 0, 0, 0}};
  for (const SYSTEMTIME& time : invalid) {
    FILETIME file{};
    EXPECT_FALSE(SystemTimeToFileTime(&time, &file)) << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The high half makes this 2^63, one past the largest signed 64-bit value.
  const FILETIME tooLate{0, 0x80000000u};
  SYSTEMTIME out{};
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &out));
}

TEST(RealClock, CountersNeverGoBack) {
  LARGE_INTEGER first{};
  LARGE_INTEGER second{};
  QueryPerformanceCounter(&first);
  Sleep(1);
  QueryPerformanceCounter(&second);
  EXPECT_GT(second.QuadPart, first.QuadPart);
  EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
}

}  // namespace
