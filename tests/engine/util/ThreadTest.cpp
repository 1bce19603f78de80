/*
 * Runs real Win32 threads through the engine's thread base class and its critical section. Small
 * subclasses leave a trace of their Run in atomics or in a shared total; a test starts them, waits
 * on the handles Start returned and reads the trace only after that. Close comes after the wait,
 * because the object itself holds the handle that is being waited on.
 */
#include "AssertRecorder.h"
#include "Sys_CNBaseThread.h"
#include "Sys_CNThreadCritSec.h"
#include "Sys_CustomAssert.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }
};

// Runs once, records its parameter and returns it plus one.
class CountingThread : public qvk::CNBaseThread {
 public:
  // Atomic because Run writes it on the worker thread while the object belongs to the test's
  // thread.
  std::atomic<int> runs{0};
  std::atomic<uint32_t> seen{0};

 protected:
  uint32_t Run(uint32_t uParam) override {
    ++runs;
    seen = uParam;
    return uParam + 1;
  }
};

TEST_F(ThreadTest, RunGetsTheParameterAndItsResultIsTheExitCode) {
  CountingThread thread;
  HANDLE h = thread.Start(41);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(thread.GetThreadId(), 0u);
  // The bounded wait turns a hung thread into a failure. Before it succeeds the exit code could
  // still read STILL_ACTIVE instead of 41 + 1 = 42.
  ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(thread.seen, 41u);
  thread.Close();
  EXPECT_EQ(thread.GetHandle(), nullptr);
  EXPECT_EQ(thread.GetThreadId(), 0u);
  thread.Close();  // nothing held: nothing happens
}

// Waits for an event before it returns, so the test can look while it runs.
class WaitingThread : public qvk::CNBaseThread {
 public:
  // Manual reset and unset at first: after SetEvent it stays set, so a second run would not block
  // without a ResetEvent in between.
  WaitingThread() : release(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
  ~WaitingThread() override { CloseHandle(release); }
  HANDLE release;
  std::atomic<int> runs{0};

 protected:
  uint32_t Run(uint32_t) override {
    ++runs;
    WaitForSingleObject(release, INFINITE);
    return 0;
  }
};

TEST_F(ThreadTest, StartWhileAThreadIsHeldStartsNoSecondOne) {
  // Start(2) below trips this check, as the first thread is still held then.
  testsupport::ExpectAssert("Sys_CNBaseThread.cpp: m_hThread == 0");
  WaitingThread thread;
  HANDLE first = thread.Start(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(thread.Start(2), first);
  SetEvent(thread.release);
  ASSERT_EQ(WaitForSingleObject(first, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(thread.runs, 1);
  thread.Close();

  // closed: a new start runs again
  ResetEvent(thread.release);
  HANDLE second = thread.Start(3);
  ASSERT_NE(second, nullptr);
  SetEvent(thread.release);
  ASSERT_EQ(WaitForSingleObject(second, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(thread.runs, 2);
  thread.Close();
}

// Adds to a shared total under the lock, taking it twice each time.
class AddingThread : public qvk::CNBaseThread {
 public:
  AddingThread(qvk::CNThreadSafety& lock, int& total) : m_lock(lock), m_total(total) {}

 protected:
  uint32_t Run(uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) {
      m_lock.Lock();
      m_lock.Lock();
      // Read and write are kept apart so that a failing lock shows: two threads that both read 5
      // would both write 6, and one addition would be lost.
      const int before = m_total;
      m_total = before + 1;
      // The lock is free for other threads only after as many Unlocks as Locks.
      m_lock.Unlock();
      m_lock.Unlock();
    }
    return 0;
  }

 private:
  qvk::CNThreadSafety& m_lock;
  int& m_total;
};

TEST_F(ThreadTest, CritSecIsReentrantAndExcludesOtherThreads) {
  qvk::CNThreadCritSec lock;
  int total = 0;
  AddingThread a(lock, total), b(lock, total), c(lock, total);
  HANDLE handles[] = {a.Start(20000), b.Start(20000), c.Start(20000)};
  for (HANDLE h : handles) ASSERT_NE(h, nullptr);
  ASSERT_EQ(WaitForMultipleObjects(3, handles, TRUE, 30000), WAIT_OBJECT_0);
  a.Close();
  b.Close();
  c.Close();
  // Three threads with 20000 additions each.
  EXPECT_EQ(total, 60000);
}

}  // namespace
