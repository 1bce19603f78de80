/*
 * Checks the Windows calls for events, waits, threads, critical sections, mutexes and interlocked
 * counters. Waits with a zero or short timeout ask whether something is signalled, and events pass
 * control between threads, so the tests seldom depend on timing. Handles are closed only once no
 * other thread is going to use them. Named mutexes are also tested across processes, with a pipe
 * holding the child back until the parent has created the mutex.
 */
#include <win32.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Unnamed events with default security; manual picks between staying signalled until reset and
// letting a single wait through.
HANDLE Event(bool manual, bool signalled) {
  return CreateEventA(nullptr, manual, signalled, nullptr);
}

TEST(Events, ManualAndAutoReset) {
  HANDLE manual = Event(true, true);
  HANDLE automatic = Event(false, true);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // taken by the first wait
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Named events are refused with an error of their own, so a caller cannot mistake an event
  // private to this process for a shared one.
  EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "named"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  CloseHandle(manual);
  CloseHandle(automatic);
  // A closed handle is recognised: waiting on it or setting it fails with an error code.
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(manual));
}

TEST(Waits, WaitAnyGivesTheLowestSignalledIndex) {
  HANDLE events[3] = {Event(true, false), Event(true, false), Event(true, false)};
  SetEvent(events[2]);
  // Event 1 is set after event 2 and still wins, because position in the array decides and not the
  // order of signalling.
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  // Event 0 is not set yet, so a wait for all three times out although two are ready.
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(events[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(0, events, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  for (HANDLE event : events) CloseHandle(event);
}

// MAXIMUM_WAIT_OBJECTS is 64: a wait on 64 handles works, on 65 it fails.
TEST(Waits, SixtyFourHandlesWorkSixtyFiveFail) {
  std::vector<HANDLE> events;
  for (int i = 0; i < 65; ++i) events.push_back(Event(true, false));
  // The last permitted handle is the signalled one, which shows that all 64 are looked at: the
  // result is 63 past WAIT_OBJECT_0.
  SetEvent(events[63]);
  EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, 0), WAIT_OBJECT_0 + 63);
  // Cleared first, so the error checked below has to come from this call.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(WaitForMultipleObjects(65, events.data(), FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  for (HANDLE event : events) CloseHandle(event);
}

TEST(Waits, AnotherThreadWakesAnInfiniteWait) {
  HANDLE resume = Event(true, false);
  HANDLE exit = Event(true, false);
  std::thread setter([exit] {
    // The pause lets the main thread enter its wait first. If it is late, the manual-reset event
    // is still signalled and the result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SetEvent(exit);
  });
  HANDLE both[] = {resume, exit};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
  // The setter has to be finished before its event is closed, or it could set a handle that is
  // already gone.
  setter.join();
  CloseHandle(resume);
  CloseHandle(exit);
}

// The number travels inside the pointer and is not an address, so it must not be dereferenced; it
// comes back as the exit code.
DWORD WINAPI ReturnParameter(LPVOID parameter) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

unsigned WINAPI WaitThenReturn(void* event) {
  WaitForSingleObject(event, INFINITE);
  return 7;
}

TEST(Threads, HandlesSignalAtExitAndKeepTheExitCode) {
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(uintptr_t{42}), 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  CloseHandle(thread);

  HANDLE go = Event(true, false);
  unsigned threadId = 0;
  // _beginthreadex returns its handle as an integer, hence the cast. From here on the handle works
  // with the same calls as one from CreateThread.
  HANDLE worker = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WaitThenReturn, go, 0, &threadId));
  ASSERT_NE(worker, nullptr);
  EXPECT_TRUE(SetThreadPriority(worker, THREAD_PRIORITY_NORMAL));
  EXPECT_TRUE(GetExitCodeThread(worker, &code));
  // The worker cannot have returned, as its event is not set yet, so this check does not depend on
  // timing.
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(worker, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(worker);
  CloseHandle(go);
}

// Both events reset themselves, so one SetEvent on resume allows one round, and one wait on done
// accounts for one finished round.
struct Worker {
  HANDLE resume = Event(false, false);
  HANDLE done = Event(false, false);
  std::atomic<int> rounds{0};
};

// The count goes up before done is set, so a thread that has waited on done sees the finished
// round. The loop has no way out, and the test ends the thread with TerminateThread.
DWORD WINAPI CountRounds(LPVOID parameter) {
  Worker& worker = *static_cast<Worker*>(parameter);
  for (;;) {
    WaitForSingleObject(worker.resume, INFINITE);
    ++worker.rounds;
    SetEvent(worker.done);
  }
}

TEST(Threads, ASuspendedWorkerDoesNotLeaveItsWaitUntilResumed) {
  Worker worker;
  HANDLE thread = CreateThread(nullptr, 0, CountRounds, &worker, 0, nullptr);
  SetEvent(worker.resume);
  // A first full round shows that the worker runs, so the silence later is due to the suspension.
  // The limit of 10 seconds turns a hang into a failure.
  ASSERT_EQ(WaitForSingleObject(worker.done, 10000), WAIT_OBJECT_0);
  // Suspensions are counted, and each call returns the count from before it: 0 and 1 here, then 2
  // and 1 for the two resumes that follow. Only the second resume brings the count to zero and
  // lets the worker go.
  EXPECT_EQ(SuspendThread(thread), 0u);
  EXPECT_EQ(SuspendThread(thread), 1u);
  SetEvent(worker.resume);
  EXPECT_EQ(WaitForSingleObject(worker.done, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(worker.rounds, 1);
  EXPECT_EQ(ResumeThread(thread), 2u);
  EXPECT_EQ(WaitForSingleObject(worker.done, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  // The auto-reset event was not taken while the worker was suspended.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(worker.done, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(worker.rounds, 2);
  // At zero there is nothing left to undo: the call returns 0 and the worker keeps running.
  EXPECT_EQ(ResumeThread(thread), 0u);
  // The worker never returns: it stops for good at its next wait.
  EXPECT_TRUE(TerminateThread(thread, 4));
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 4u);
  // Nobody is left to take this signal, so done must stay unset.
  SetEvent(worker.resume);
  EXPECT_EQ(WaitForSingleObject(worker.done, 50), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(thread);
}

TEST(Threads, ASuspendedStartRunsNothingUntilResumed) {
  std::atomic<bool> ran{false};
  // The lambda sets the flag and then returns 0; the comma drops the old value that exchange gives
  // back.
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID flag) -> DWORD { return static_cast<std::atomic<bool>*>(flag)->exchange(true), 0u; }, &ran,
      CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 30), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(ran);
  // CREATE_SUSPENDED starts the thread with a count of 1, so a single resume is enough.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(ran);
  CloseHandle(thread);
}

TEST(CriticalSections, AreRecursiveAndExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  // Starts as TRUE, so the FALSE checked below has to come from the other thread's attempt.
  BOOL enteredElsewhere = TRUE;
  // The attempt needs a thread of its own, since the owner could always enter again. Joining in
  // the same statement makes the result ready to read.
  std::thread([&] { enteredElsewhere = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(enteredElsewhere);
  LeaveCriticalSection(&section);
  // One of the two entries is still open, so the section stays shut to others until the second
  // leave.
  std::thread([&] { enteredElsewhere = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(enteredElsewhere);
  LeaveCriticalSection(&section);
  std::thread([&] {
    enteredElsewhere = TryEnterCriticalSection(&section);
    // What this thread entered it must leave itself, so that nobody owns the section when it is
    // deleted.
    if (enteredElsewhere) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(enteredElsewhere);
  DeleteCriticalSection(&section);
}

TEST(Mutexes, OwnershipIsRecursiveAndAbandonedAtThreadEnd) {
  // Created as owned, which counts as the first hold; the wait below adds a second. That is why
  // two releases succeed and the third fails with ERROR_NOT_OWNER.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // the owner takes it again
  DWORD otherWait = 0;
  BOOL otherRelease = TRUE;
  std::thread([&] {
    otherWait = WaitForSingleObject(mutex, 0);
    otherRelease = ReleaseMutex(mutex);
  }).join();
  EXPECT_EQ(otherWait, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(otherRelease);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  std::thread([&] { WaitForSingleObject(mutex, 0); }).join();  // ends while owning it
  // The abandoned result still hands over ownership, which is why the release after it succeeds.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

// The process id keeps test runs going on at the same time from meeting in one system-wide name.
std::string UniqueName(const char* base) {
  return std::string(base) + std::to_string(getpid());
}

TEST(Mutexes, ANamedMutexIsSeenByASecondOpen) {
  const std::string name = UniqueName("zorv_test_instance_");
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  HANDLE first = CreateMutexA(nullptr, TRUE, name.c_str());
  ASSERT_NE(first, nullptr);
  // The failed open above left ERROR_FILE_NOT_FOUND behind, so creating the mutex has to clear it;
  // callers use this code to tell a new mutex from an existing one.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str());
  EXPECT_NE(opened, nullptr);
  // A second create gives a usable handle as well; only the error code tells that the name was
  // taken.
  HANDLE second = CreateMutexA(nullptr, TRUE, name.c_str());
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(first);
  CloseHandle(opened);
  CloseHandle(second);
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);  // the last handle closed it
}

// Runs a check in a child process started before this process creates anything.
template <typename Check>
int InChild(int startPipe, Check check) {
  const pid_t child = fork();
  if (child == 0) {
    char go = 0;
    // Blocks until the parent writes its byte. 99 sets a failed read apart from the 0 or 1 of the
    // check.
    if (read(startPipe, &go, 1) != 1) _exit(99);
    _exit(check());
  }
  return child;
}

TEST(Mutexes, ANamedMutexIsSeenByAnotherProcess) {
  const std::string name = UniqueName("zorv_test_other_");
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  // The name was built before the fork, so both processes use the same one although their process
  // ids differ.
  const pid_t child = InChild(pipes[0], [&] {
    HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str());
    HANDLE created = CreateMutexA(nullptr, TRUE, name.c_str());
    // The error code belongs to the create just above; the pointer comparisons before it do not
    // disturb it.
    return seen != nullptr && created != nullptr && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1;
  });
  HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
  ASSERT_NE(mutex, nullptr);
  // Sent only after the mutex exists, so the child's open cannot come too early.
  ASSERT_EQ(write(pipes[1], "g", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  CloseHandle(mutex);
  close(pipes[0]);
  close(pipes[1]);
}

TEST(Interlocked, ReturnsTheResultingValue) {
  volatile LONG value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  // Unlike the two calls above, an exchange returns the value from before, 5, and not the 9 it
  // stores.
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(value, 9);
}

}  // namespace
