/*
 * Checks that the last-error code is kept per thread: a new thread starts at ERROR_SUCCESS, and
 * the error it sets leaves the first thread's code alone.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <thread>

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  DWORD seenOnOtherThread = 0xFFFFFFFF;
  std::thread other([&] {
    seenOnOtherThread = GetLastError();
    SetLastError(ERROR_ACCESS_DENIED);
  });
  other.join();
  EXPECT_EQ(seenOnOtherThread, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
